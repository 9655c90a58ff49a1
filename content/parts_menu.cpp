// The parts menu, its question, the upgrades view and the stand-in coin shop,
// in the amber-on-dark house style. 1280x720 reference pixels.
#include "content/menu_style.hpp"
#include "content/parts_menu.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/dyno_chart.hpp"
#include "content/ride_hud_parts.hpp"
#include "content/sell_menu.hpp"
#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/level_minus_button.hpp"
#include "garage/part_category_button.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/sell_menu.hpp"
#include "garage/showroom.hpp"
#include "garage/stage_button.hpp"
#include "garage/tune_slider.hpp"
#include "garage/upgrade_button.hpp"
#include "menus/options_button.hpp"
#include "ride/effect_sounds.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/part_stages.hpp"
#include "state/part_wear.hpp"
#include "shop/upgrade_levels.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

using hud::image;
using hud::label;

using namespace menu_style;
// Closing a window here means moving it to this place; the objects stay alive and keep their
// components.
constexpr Vec3 kOffScreen = kOutOfView;
constexpr Color kWindowFill{0.05f, 0.06f, 0.09f, 0.92f};
// The windows sit between the garage's top cards and its bottom bar, so the
// coin counter stays in sight while the player buys.
constexpr float kWindowHeight = 520;
constexpr float kWindowY = 10;

// Indexed by slot number, so the order must match the slots used by PartCategoryButton and
// StageButton.
const char* const kSlotNames[kPartSlots] = {"Exhaust", "Turbo", "Tyres", "Nitro", "Rims", "Chassis", "Motor"};
// The stage buttons' labels: slots 0 to 5, then the motors by moped.
const char* const kStageLabels[10] = {"Sport exhaust", "Turbo kit",   "Sport tyres", "Nitro kit",
                                      "Light rims",    "Race chassis", "Big bore kit", "Race cylinder",
                                      "Tuned motor",   "Race motor"};

// ---- the stage pictures: small amber icons drawn here ----

using Shape = bool (*)(float x, float y);  // x, y in -1..1, y up

// A thin tube with a wider silencer at its right end.
bool pipe(float x, float y) { return (std::fabs(y) < 0.18f && x > -0.8f && x < 0.5f) || (x >= 0.45f && x < 0.85f && std::fabs(y) < 0.32f); }
// The bounds are strict, so r0 = 0 gives a filled disc but for its exact centre, a point the icon
// samples never hit.
bool ring(float x, float y, float r0, float r1) {
    const float r = std::sqrt(x * x + y * y);
    return r > r0 && r < r1;
}
// A thick ring cut by a narrow slit along the diagonal x = y.
bool turbo(float x, float y) { return ring(x, y, 0.3f, 0.8f) && !(std::fabs(x - y) < 0.08f); }
bool tyre(float x, float y) { return ring(x, y, 0.45f, 0.9f); }
bool bottle(float x, float y) { return (std::fabs(x) < 0.32f && y > -0.85f && y < 0.45f) || (std::fabs(x) < 0.12f && y >= 0.45f && y < 0.8f); }
// An outer ring, a hub and two crossed bars, the bars cut off at radius 0.75 so that they end
// inside the ring.
bool rim(float x, float y) {
    return ring(x, y, 0.72f, 0.88f) || ring(x, y, 0, 0.18f) || (std::sqrt(x * x + y * y) < 0.75f && (std::fabs(x) < 0.07f || std::fabs(y) < 0.07f));
}
// A rectangle with a smaller one taken out, leaving only the border.
bool frame(float x, float y) {
    const bool box = std::fabs(x) < 0.85f && std::fabs(y) < 0.55f;
    return box && !(std::fabs(x) < 0.68f && std::fabs(y) < 0.38f);
}
bool motor(float x, float y) {
    const bool block = std::fabs(x) < 0.6f && y > -0.7f && y < 0.3f;
    // Four fins, each 0.13 wide, starting at x -0.5, -0.25, 0 and 0.25. The added 1 keeps the
    // value positive, since fmod takes the sign of its first argument.
    const bool fins = y >= 0.3f && y < 0.8f && std::fabs(x) < 0.5f && std::fmod(x + 1.0f, 0.25f) < 0.13f;
    return block || fins;
}

// The name is the key: a second call with a known name returns the first sprite and ignores its
// shape and colour. A different look therefore needs a different name.
int icon(const std::string& name, Shape shape, Color c) {
    if (const int id = uiFindSprite(name)) return id;
    constexpr int kSize = 64;
    // Drawn when the screen first shows it.
    return uiRegisterSpriteDrawnLater(name, kSize, kSize, [shape, c](std::vector<unsigned char>& px) {
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i) {
                // Four samples a pixel for smooth edges.
                int hits = 0;
                // The samples sit at 0.25 and 0.75 of the pixel both ways: s % 2 picks the column
                // and s / 2 the row. Row 0 maps to y near 1, as the shapes have y pointing up and
                // the pixels run down.
                for (int s = 0; s < 4; ++s) {
                    const float x = (i + 0.25f + 0.5f * (s % 2)) / kSize * 2 - 1;
                    const float y = 1 - (j + 0.25f + 0.5f * (s / 2)) / kSize * 2;
                    hits += shape(x, y);
                }
                // Four bytes a pixel, row by row. The colour is written even where nothing is hit,
                // so the edges differ in alpha alone.
                unsigned char* p = &px[static_cast<size_t>((j * kSize + i) * 4)];
                p[0] = static_cast<unsigned char>(c.r * 255);
                p[1] = static_cast<unsigned char>(c.g * 255);
                p[2] = static_cast<unsigned char>(c.b * 255);
                // Coverage becomes alpha: 0, 1, 2, 3 or 4 hits give 0, 63, 127, 191 or 255.
                p[3] = static_cast<unsigned char>(hits * 255 / 4);
            }
    });
}

// Indexed like kStageLabels: 0 to 5 are the part slots, 6 to 9 the motors. The motors share one
// shape and are told apart by tint, so motorTints is read only from i = 6 on.
std::array<int, 10> stagePictures() {
    const Shape shapes[10] = {pipe, turbo, tyre, bottle, rim, frame, motor, motor, motor, motor};
    const Color motorTints[4] = {kAmber, {1, 0.55f, 0.2f, 1}, {1, 0.4f, 0.3f, 1}, {1, 0.3f, 0.6f, 1}};
    std::array<int, 10> ids{};
    for (int i = 0; i < 10; ++i)
        ids[static_cast<size_t>(i)] =
            icon("particon" + std::to_string(i), shapes[i], i < 6 ? kAmber : motorTints[i - 6]);
    return ids;
}

bool stock(float x, float y) { return ring(x, y, 0.55f, 0.75f) || (std::fabs(x) < 0.1f && std::fabs(y) < 0.1f); }

// ---- the parts menu ----

// Lights up the category the stage buttons show, whoever asked for it.
class ShownCategoryMark : public Component {
public:
    // The lookups wait for the start because buildPartsMenu adds this component before it makes
    // the buttons it looks for. The first stage button stands for the whole row when asking which
    // category is shown.
    void onStart() override {
        Scene& s = scene();
        if (Object* first = s.find(names::stageButton(1))) stage_ = first->get<StageButton>();
        for (int slot = 0; slot < kPartSlots; ++slot)
            if (Object* c = s.find(names::partCategoryButton(slot))) faces_[static_cast<size_t>(slot)] = c->get<UiImage>();
    }
    // Compares every frame instead of being told, so it needs no call from whoever changes the
    // category. Without a stage button the colours stay as they are, and a category that has gone
    // is skipped.
    void onUpdate(float) override {
        const StageButton* b = stage_.get();
        if (!b) return;
        for (int slot = 0; slot < kPartSlots; ++slot)
            if (UiImage* img = faces_[static_cast<size_t>(slot)].get()) img->color = slot == b->parttype ? kAmber : kUnshown;
    }

private:
    // The same amber family as the lit one, only duller, so an unshown category still reads as a
    // button.
    static constexpr Color kUnshown{0.62f, 0.47f, 0.14f, 1};
    Handle<StageButton> stage_;
    std::array<Handle<UiImage>, kPartSlots> faces_;
};

// A dark card that is a button: its press sends `operation` to itself.
Object& card(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, const char* operation) {
    Object& b = uiObject(s, parent, std::move(name), pos, size);
    UiImage& face = b.add<UiImage>(kCardFill, UiImageStyle::Panel);
    face.outlineColor = {1, 1, 1, 0.35f};
    b.add<UiButton>().bind(nullptr, operation);
    return b;
}

void categoryRow(Scene& s, Object& menu) {
    const PartMarkerSprites markers = partMarkerSprites();
    for (int slot = 0; slot < kPartSlots; ++slot) {
        // Seven buttons from x -510 to 510; at 156 wide and 170 apart they leave 14 between them.
        const Vec2 at{-510.0f + 170.0f * slot, 150};
        Object& b = uiButton(s, menu, names::partCategoryButton(slot), at, {156, 74}, kSlotNames[slot], nullptr,
                             "clickmee");
        b.add<PartCategoryButton>(slot);
        // uiButton has already made the caption as child 0, which is why the markers added below
        // begin at child 1. The caption moves up 9 to leave the lower part of the button to them.
        Object& caption = *b.child(0);
        caption.setLocalPosition({0, 9, 0});
        caption.add<UiRect>(150, 40);
        hud::text(caption).fontSize = 24;
        // Children 1 to 5: a marker per stage, the fitted one whiter.
        for (int k = 0; k < kPartStages; ++k)
            image(s, b, "stagemarker", {-44.0f + 22.0f * k, -22}, {16, 10}, {0.2f, 0.15f, 0.05f, 0.8f},
                  UiImageStyle::Plain)
                .get<UiImage>()
                ->sprite = markers.other;
    }
}

void stageButtons(Scene& s, Object& menu) {
    const std::array<int, 10> pictures = stagePictures();
    for (int k = 0; k < kPartStages; ++k) {
        // Button names count from 1 while partnumber counts from 0, so stage button 1 is stage 0,
        // the stock part. The children are used by index, so new ones belong after the existing
        // ones.
        Object& b = card(s, menu, names::stageButton(k + 1), {-440.0f + 220.0f * k, -62}, {200, 300}, "buyme");
        StageButton& stage = b.add<StageButton>();
        stage.partnumber = k;
        // Every card gets all ten pictures and labels, since the same five cards serve each
        // category in turn.
        stage.uppikuvat = pictures;
        for (size_t i = 0; i < 10; ++i) stage.uppitekstit[i] = kStageLabels[i];
        // 0: the picture.
        Object& picture = image(s, b, "stagepicture", {0, 58}, {104, 104}, kWhite, UiImageStyle::Plain);
        // Every card starts with the plain stock picture, whichever stage it stands for.
        picture.get<UiImage>()->sprite = icon("particonstock", stock, {0.7f, 0.72f, 0.78f, 1});
        // 1, 2: the frames, a stripe over and under the card.
        Object& top = uiObject(s, b, "frametop", {0, 143}, {184, 8});
        image(s, top, "frame", {0, 0}, {184, 8}, kWhite, UiImageStyle::Plain);
        Object& bottom = uiObject(s, b, "framebottom", {0, -143}, {184, 8});
        image(s, bottom, "frame", {0, 0}, {184, 8}, kWhite, UiImageStyle::Plain);
        // 3: the label ("Stock" / "No NOS" on stage 0), 4: the price, 5: the state.
        label(s, b, k == 0 ? names::kStockStageText : "stagelabel", {0, -22}, {190, 34}, k == 0 ? "Stock" : "", 22,
              true, kWhite);
        label(s, b, "stageprice", {0, -60}, {190, 34}, "", 28, true, kAmber);
        label(s, b, "stagestate", {0, -108}, {190, 56}, "", 22, false, kWhite);
        label(s, b, "stagenumber", {0, 122}, {190, 26}, "Stage " + std::to_string(k), 18, false, kDim);
        // The picture covers part of the card and would otherwise take the press meant for it.
        b.child(0)->get<UiImage>()->raycastTarget = false;
    }
}

// A dialog that holds the screen while it is up: the whole screen dimmed and
// taking the touches, its panel as child 0.
Object& modal(Scene& s, Object& canvas, const char* name, Vec2 panelSize) {
    Object& m = uiObject(s, canvas, name, {0, 0}, {1280, 720});
    // The dimmed backdrop is the parent, so moving this one object hides or shows the whole dialog
    // and stops or starts the blocking of touches.
    m.setLocalPosition(kOffScreen);
    m.add<UiImage>(Color{0, 0, 0, 0.45f});
    Object& panel = uiPanel(s, m, "dialogpanel", {0, 0}, panelSize);
    panel.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    panel.get<UiImage>()->outlineColor = {1, 0.72f, 0.12f, 0.9f};
    return m;
}

void confirmDialog(Scene& s, Object& canvas) {
    Object& d = modal(s, canvas, names::kConfirmDialog, {520, 300});
    // The component sits on the dialog itself, which is why both buttons name `d` as their target.
    d.add<PurchaseConfirm>();
    // 1: the question.
    label(s, d, "confirmtext", {0, 24}, {480, 100}, "", 32, true, kWhite);
    // The title goes on the panel, not on the dialog. Added to the dialog before or between the
    // others it would shift their child numbers, and the question must stay child 1.
    label(s, *d.child(0), "confirmtitle", {0, 104}, {480, 40}, "Are you sure?", 30, true, kAmber);
    uiButton(s, d, "confirmyes", {-110, -98}, {190, 70}, "Buy", &d, "pressnow");
    Object& no = uiButton(s, d, "confirmno", {110, -98}, {190, 70}, "Cancel", &d, "cancel");
    no.get<UiImage>()->color = {0.35f, 0.37f, 0.42f, 1};
}

void coinShop(Scene& s, Object& canvas) {
    // Also counts an inactive shop, so a scene that brings its own does not end up with two under
    // one name.
    if (s.findIncludingInactive(names::kCoinShop)) return;
    Object& shop = modal(s, canvas, names::kCoinShop, {560, 300});
    label(s, *shop.child(0), "shoptitle", {0, 100}, {500, 44}, "Coin shop", 34, true, kAmber);
    label(s, shop, names::kCoinShopMessage, {0, 14}, {500, 110}, "", 26, false, kWhite);
    Object& close = uiButton(s, shop, "shopclose", {0, -100}, {200, 66}, "OK", nullptr, "");
    // The button lies inside the shop, so the pointer it captures lasts as long as the button
    // does.
    Object* shopObject = &shop;
    close.get<UiButton>()->onPress = [shopObject] { shopObject->setLocalPosition(kOffScreen); };
}

// ---- the upgrades view ----

// A step button beside a tune slider: usable while the slider is.
class FollowsSlider : public Component {
public:
    explicit FollowsSlider(UiSlider& slider) : slider_(&slider) {}
    // Copies the slider's state each frame, so whoever turns the slider on or off need not know
    // about its step buttons. Once the slider is gone the button keeps its last state.
    void onUpdate(float) override {
        auto* b = object().get<UiButton>();
        if (UiSlider* s = slider_.get(); s && b) b->interactable = s->interactable;
    }

private:
    Handle<UiSlider> slider_;
};

const char* const kUpgradeNames[4] = {"Motor", "Rpm", "Suspension", "Turbo"};
const char* const kSliderNames[3] = {"Power", "Gearing", "Boost"};

void upgradeLevels(Scene& s, Object& page, int moped) {
    for (int u = 0; u < 4; ++u) {
        // Four cards from x -240 to 240, 150 wide with 10 between them.
        const Vec2 at{-240.0f + 160.0f * u, 80};
        Object& b = card(s, page, "upgradebutton" + std::to_string(u), at, {150, 190}, "click");
        UpgradeButton& level = b.add<UpgradeButton>();
        // Holds which of the four upgrades this is, 0 to 3 in the order of kUpgradeNames, and not
        // a yes or no.
        level.isrpm = u;
        level.bikenumber = moped;
        // Worked out for the moped given at build time.
        level.prize = upgradeBasePrice(moped);
        // 0: the price, 1: the name, 2: the level, 3: the minus button.
        label(s, b, "upgradeprice", {0, -30}, {140, 32}, "", 24, true, kAmber);
        label(s, b, "upgradename", {0, 66}, {140, 32}, kUpgradeNames[u], 19, true, kWhite);
        label(s, b, "upgradelevel", {0, 20}, {140, 36}, "", 28, true, kWhite);
        // A child of the card with a component of its own: its "click" goes to LevelMinusButton,
        // while a press elsewhere on the card goes to UpgradeButton.
        Object& minus = uiButton(s, b, "minusbutton", {0, -70}, {64, 38}, "-", nullptr, "click");
        hud::text(*minus.child(0)).fontSize = 30;
        minus.add<LevelMinusButton>();
    }
}

void tuneSliders(Scene& s, Object& page) {
    // Read once, as the view is built, to set the first state of the boost slider.
    const int turboStage = keys::partInUse(kTurboSlot).get(s.runtime().store());
    for (int k = 0; k < 3; ++k) {
        const float y = -82.0f - 52.0f * k;
        label(s, page, "tunename", {-266, y}, {130, 40}, kSliderNames[k], 24, true, kWhite);
        Object& o = uiObject(s, page, names::kTuneSliders[k], {62, y}, {380, 34});
        UiSlider& slider = o.add<UiSlider>();
        slider.minValue = 0.5f;
        slider.maxValue = 1.5f;
        // 1 is the middle of the range 0.5 to 1.5. It is set quietly so that building the page
        // does not run "valuechangee" as if the player had moved the slider.
        slider.setValueWithoutNotify(1);
        slider.changedOperation = "valuechangee";
        o.add<TuneSlider>();
        // Only the third slider, Boost, depends on a part; the other two stay usable.
        if (k == 2) slider.interactable = turboSliderUsable(turboStage);
        // Steps of a tenth on either side, for a fine setting by clicks.
        UiSlider* tuned = &slider;
        // Minus first, then plus, on either side of the slider. The names count from 1, so the
        // first row has tuneminus1 and tuneplus1.
        for (int dir : {-1, 1}) {
            Object& b = uiButton(s, page, (dir < 0 ? "tuneminus" : "tuneplus") + std::to_string(k + 1),
                                 {dir < 0 ? -166.0f : 290.0f, y}, {44, 40}, dir < 0 ? "-" : "+", nullptr, "");
            hud::text(*b.child(0)).fontSize = 28;
            b.add<FollowsSlider>(slider);
            b.get<UiButton>()->onPress = [tuned, dir] {
                // Lands on whole tenths: from 1.04 a plus gives 1.14, rounded to 1.1, so steps do
                // not pile up float error. The slider is asked again here because the button's own
                // state is only refreshed once a frame.
                if (tuned->interactable) tuned->setValue(std::round((tuned->value() + 0.1f * dir) * 10) / 10);
            };
        }
    }
    label(s, page, "tunehint", {0, -232}, {640, 26}, "Boost needs a turbo of stage 2 or more", 18, false, kDim);
}

void upgradesView(Scene& s, Object& canvas) {
    const Vec2 size{1180, kWindowHeight};
    Object& w = houseWindow(s, canvas, names::kUpgradesView, size, "UPGRADES");
    // Its Close runs the options entry's close, which also lets the moped on
    // show turn under the finger again.
    houseCloseButton(s, w, size, [] {});
    // Finds the button by the name houseCloseButton gives it, so the two must build that name
    // alike. The empty action passed above is then replaced by one that sends to the OptionsButton
    // added here.
    if (Object* closer = w.findChild(w.name() + "close")) {
        closer->add<OptionsButton>(OptionsButton::kUpgrades);
        closer->get<UiButton>()->onPress = [closer] { closer->sendMessage("hideoptions"); };
    }
    // The figures of the moped in use.
    Object& figures = uiPanel(s, w, "figurespanel", {-380, -30}, {360, 400});
    figures.get<UiImage>()->color = kCardFill;
    label(s, figures, "figurestitle", {0, 160}, {320, 36}, "Your moped", 26, true, kAmber);
    for (int i = 1; i <= 5; ++i) {
        // Numbered from 1 to 5 and placed from y 102 down to -130 in steps of 58; the texts start
        // empty.
        Object& t = label(s, figures, "mopodynotext" + std::to_string(i), {0, 160.0f - 58.0f * i}, {330, 40}, "", 26,
                          false, kWhite);
        hud::text(t).align = UiAlign::Left;
    }
    // The dyno chart in the figures' place, a button away.
    buildDynoChart(s, w, figures);
    // The levels over the tune sliders.
    Object& right = uiObject(s, w, "upgradecolumn", {190, -14}, {720, 440});
    label(s, right, "levelstitle", {0, 196}, {700, 32}, "Levels", 24, true, kAmber);
    // Uses the moped in use at build time; openUpgradesView sets it again at each opening.
    upgradeLevels(s, right, keys::mopedInUse.get(s.runtime().store()));
    label(s, right, "tunetitle", {0, -34}, {700, 32}, "Tuning", 24, true, kAmber);
    tuneSliders(s, right);
}

}  // namespace

namespace {

// "openwindow" on a garage window brings it into view the way its options
// entry does (for scripts and the screenshots).
class WindowOpener : public Component {
public:
    explicit WindowOpener(std::function<void(Scene&)> open) : open_(std::move(open)) {}
    bool invoke(std::string_view op) override {
        // Reports any other operation as not handled.
        if (op != "openwindow") return false;
        open_(scene());
        return true;
    }

private:
    std::function<void(Scene&)> open_;
};

}  // namespace

Object& houseWindow(Scene& s, Object& canvas, const char* name, Vec2 size, const char* title) {
    Object& w = uiPanel(s, canvas, name, {0, 0}, size);
    // Shown at local (0, 0, 0) like every window; the anchor lifts it.
    w.get<UiRect>()->anchor = {0, kWindowY / 360};
    w.setLocalPosition(kOffScreen);
    w.get<UiImage>()->color = kWindowFill;
    label(s, w, "windowtitle", {0, size.y / 2 - 42}, {size.x - 200, 50}, title, 38, true, kAmber);
    return w;
}

// The button sits at the top right, level with the title: a 1220 by 520 window puts it at x 550, y
// 218. Its name is the window's name plus "close", which upgradesView relies on.
void houseCloseButton(Scene& s, Object& w, Vec2 size, std::function<void()> close) {
    Object& b = uiButton(s, w, w.name() + "close", {size.x / 2 - 60, size.y / 2 - 42}, {84, 56}, "Close", nullptr, "");
    hud::text(*b.child(0)).fontSize = 20;
    b.get<UiButton>()->onPress = std::move(close);
}

// May be called repeatedly: after the first time icon finds both sprites by name. The menu and the
// showroom therefore get the same two ids.
PartMarkerSprites partMarkerSprites() {
    // A filled bar for the fitted stage, an outline for the others; white,
    // so the condition's tint shows as it is.
    auto bar = [](float x, float y) { return std::fabs(x) < 0.9f && std::fabs(y) < 0.8f; };
    auto outline = [](float x, float y) {
        return std::fabs(x) < 0.9f && std::fabs(y) < 0.8f && !(std::fabs(x) < 0.6f && std::fabs(y) < 0.35f);
    };
    return {icon("stagemarkerfitted", bar, kWhite), icon("stagemarkerother", outline, kWhite)};
}

void buildPartsMenu(Scene& s, Object& canvas) {
    // A counter already in the scene, even an inactive one, is kept and used.
    if (!s.findIncludingInactive(names::kCoinCounter)) {
        Object& coins = label(s, canvas, names::kCoinCounter, {500, 320}, {240, 44},
                              coinText(keys::coins.get(s.runtime().store())), 32, true, kAmber);
        hud::text(coins).align = UiAlign::Right;
    }
    const Vec2 size{1220, kWindowHeight};
    Object& menu = houseWindow(s, canvas, names::kPartsMenu, size, "PARTS");
    // A pointer copied into the close action, so the action does not depend on this function's own
    // parameter after it returns.
    Scene* scene = &s;
    houseCloseButton(s, menu, size, [scene] { closePartsMenu(*scene); });
    menu.add<ShownCategoryMark>();
    categoryRow(s, menu);
    stageButtons(s, menu);
    label(s, menu, "partshint", {0, -234}, {1100, 30},
          "Press a stage to buy it; press the stage you have to repair it.", 20, false, kDim);
    // These three sit on the canvas beside the menu, not inside it, so each can be in view while
    // the menu is parked.
    upgradesView(s, canvas);
    confirmDialog(s, canvas);
    coinShop(s, canvas);
}

// Moves the view in first and then brings its contents up to date. Does nothing in a scene that
// has no such view.
void openUpgradesView(Scene& s) {
    Object* view = s.find(names::kUpgradesView);
    if (!view) return;
    view->setLocalPosition({0, 0, 0});
    // The levels belong to the moped in use now, which a purchase or the
    // storage may have changed since the garage was built.
    const int moped = keys::mopedInUse.get(s.runtime().store());
    std::vector<UpgradeButton*> buttons;
    view->getAllInChildren(buttons);
    for (UpgradeButton* b : buttons) {
        // The moped must be set before check runs, or the button would work from the one it had
        // before.
        b->bikenumber = moped;
        b->check();
    }
    // The chart is optional; when present it starts over at every opening.
    if (Object* chart = view->findChild(DynoChart::kPanel))
        if (auto* c = chart->get<DynoChart>()) c->restart();
}

void buildGarageMopedWindows(Scene& s, Object& canvas, Showroom& showroom) {
    // The windows must be built before the loop below, which finds them by name to attach their
    // openers.
    buildPartsMenu(s, canvas);
    buildSellMenu(s, canvas);
    const std::pair<const char*, void (*)(Scene&)> openers[] = {
        {names::kPartsMenu, openPartsMenu}, {names::kUpgradesView, openUpgradesView}, {names::kSellMenu, openSellMenu}};
    // The openers are plain functions taking the scene, the same ones the game calls, so a
    // scripted "openwindow" follows the same path. A window not found is skipped.
    for (const auto& [name, open] : openers)
        if (Object* w = s.find(name)) w->add<WindowOpener>(open);
    const PartMarkerSprites markers = partMarkerSprites();
    // Handed over so that the showroom can mark the fitted stage with the same pictures the
    // category row was built with.
    showroom.fittedMarkerSprite = markers.fitted;
    showroom.stageMarkerSprite = markers.other;
    // The till and the button sounds of the purchases; silent until one plays.
    if (!s.findIncludingInactive(names::kEffectsSound)) {
        Object& bank = s.create(names::kEffectsSound);
        bank.add<AudioSource>("", false, 1.0f);
        bank.add<EffectSounds>().startsound.clear();
    }
}

}  // namespace fd
