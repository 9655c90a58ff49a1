// The local ads service's screens: the covering ad with its countdown and
// close button, the banner strip and the ad inspector, each on a canvas of
// its own above the scene's.
#include "platform/ads_local/house_ads.hpp"

#include <cmath>
#include <string>

#include "engine/runtime.hpp"
#include "platform/ads_local/local_ads.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

// The banner uses kCoverOrder - 1, so it stays under a covering ad (99 against 100), and the
// inspector at 110 lies over both.
constexpr int kCoverOrder = 100;
constexpr int kInspectorOrder = 110;
constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.96f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0.78f, 0.8f, 0.86f, 1};

// Each screen hangs from a root of its own, so removing that one object takes the whole screen
// away.
Object& overlayCanvas(Scene& s, const char* name, int order) {
    Object& root = s.create(name);
    root.add<Canvas>().sortOrder = order;
    return root;
}

Object& text(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size, std::string caption, float font,
             Color c, bool bold = false) {
    Object& o = uiLabel(s, parent, name, pos, size, std::move(caption), font);
    UiText* t = o.get<UiText>();
    t->color = c;
    t->bold = bold;
    return o;
}

// The picture: the promotion's colour, racing stripes and a moped drawn
// from discs and boxes.
void picture(Scene& s, Object& parent, const house_ads::Promotion& p) {
    // Built on the cover's click button. The stripes and the moped's parts give up their raycast,
    // so that decoration does not take presses.
    Object& art = uiObject(s, parent, "adpicture", {0, 40}, {900, 380});
    art.add<UiImage>(p.art, UiImageStyle::Panel).cornerRadius = 24;
    for (int i = 0; i < 3; ++i)
        uiObject(s, art, "adstripe", {-300.0f + 60.0f * static_cast<float>(i), 0}, {26, 380})
            .add<UiImage>(p.stripe)
            .raycastTarget = false;
    Object& moped = uiObject(s, art, "admoped", {190, -50}, {340, 220});
    const Color dark{0.08f, 0.08f, 0.1f, 1};
    uiObject(s, moped, "adframe", {-10, -5}, {230, 56}).add<UiImage>(p.stripe, UiImageStyle::Panel);
    uiObject(s, moped, "adseat", {-60, 34}, {130, 22}).add<UiImage>(dark, UiImageStyle::Panel);
    uiObject(s, moped, "adfork", {105, 10}, {18, 130}).add<UiImage>(Color{0.75f, 0.76f, 0.8f, 1});
    uiObject(s, moped, "adbars", {95, 78}, {70, 14}).add<UiImage>(dark, UiImageStyle::Panel);
    for (float x : {-110.0f, 110.0f}) {
        Object& wheel = uiObject(s, moped, "adwheel", {x, -62}, {104, 104});
        wheel.add<UiImage>(dark, UiImageStyle::Round);
        // The loop below visits only the moped's direct children, so a hub, being a child of its
        // wheel, turns its raycast off here.
        uiObject(s, wheel, "adhub", {0, 0}, {40, 40}).add<UiImage>(Color{0.75f, 0.76f, 0.8f, 1}, UiImageStyle::Round)
            .raycastTarget = false;
    }
    for (Object* o : moped.children())
        if (auto* img = o->get<UiImage>()) img->raycastTarget = false;
    text(s, art, "adtitle", {-130, 120}, {560, 70}, p.title, 44, kWhite, true);
    text(s, art, "adline", {-130, 50}, {560, 90}, p.line, 24, kWhite);
}

}  // namespace

// Called by show once covering_ and coverEnds_ are set, because the last step, refreshCover, reads
// both. Without a scene it builds nothing.
void LocalAds::buildCover(Handle ad) {
    if (!scene_) return;
    Scene& s = *scene_;
    const Ad* a = find(ad);
    // Promotions take turns: with four of them, number 6 gives entry 2. An unknown ad falls back
    // to entry 0.
    const auto& p = house_ads::kPromotions[a ? a->promotion % house_ads::kPromotionCount : 0];
    Object& root = overlayCanvas(s, "adoverlay", kCoverOrder);
    Object& shade = uiObject(s, root, "adshade", {0, 0}, {4000, 4000});
    shade.add<UiImage>(kShade);  // takes every press meant for the scene below
    // The button covers the same area as the picture and its own image is fully transparent, so
    // the picture gives the look and the button takes the press.
    Object& click = uiButton(s, root, "adclick", {0, 40}, {900, 380}, "", nullptr, "");
    click.get<UiImage>()->color = {0, 0, 0, 0};
    click.get<UiButton>()->onPress = [this] { clickShown(); };
    picture(s, click, p);
    text(s, root, "adkind", {-390, 300}, {300, 40}, a && a->format == AdFormat::Rewarded ? "REWARDED VIDEO" : "AD", 22,
         kDim, true);
    text(s, root, "adcountdown", {0, -230}, {700, 50}, "", 28, kWhite, true);
    Object& close = uiButton(s, root, "adclose", {520, 300}, {150, 64}, "Close", nullptr, "");
    close.get<UiButton>()->onPress = [this] { closeShown(); };
    // Hidden until refreshCover finds the countdown over; closeShown checks the time again by
    // itself.
    close.setActive(false);
    cover_ = &root;
    refreshCover();
}

// Runs in every update and once from buildCover, which must set cover_ first. It compares before
// it writes, so the caption and the button are touched only when they change.
void LocalAds::refreshCover() {
    if (!cover_ || covering_ == 0) return;
    const double left = coverEnds_ - now();
    const Ad* a = find(covering_);
    const bool rewarded = a && (a->format == AdFormat::Rewarded || a->format == AdFormat::RewardedInterstitial);
    std::string line;
    if (left > 0) {
        // Rounded up, so 4.2 s left reads 5 and 0.1 s reads 1: the count does not show 0 while the
        // ad is still locked.
        const int secs = static_cast<int>(std::ceil(left));
        line = rewarded ? "Reward in " + std::to_string(secs) : "You can close this in " + std::to_string(secs);
    } else {
        line = rewarded ? "Reward earned: close to collect" : "";
    }
    if (Object* c = cover_->findChild("adcountdown"))
        if (auto* t = c->get<UiText>(); t && t->text != line) t->text = line;
    // Matches the test in closeShown, so the button appears when a press on it would be accepted.
    if (Object* c = cover_->findChild("adclose"))
        if (c->activeSelf() != (left <= 0)) c->setActive(left <= 0);
}

// Called from the load answer before its callback, so that banner_ already names the ad when the
// caller subscribes. An earlier strip is removed first, which keeps one banner at a time.
void LocalAds::buildBanner(Handle ad) {
    if (!scene_) return;
    dropBanner();
    Scene& s = *scene_;
    const Ad* a = find(ad);
    const auto& p = house_ads::kPromotions[a ? a->promotion % house_ads::kPromotionCount : 0];
    Object& root = overlayCanvas(s, "adbanner", kCoverOrder - 1);
    Object& strip = uiObject(s, root, "adbannerstrip", {0, 330}, {728, 60});
    strip.add<UiImage>(p.art, UiImageStyle::Panel).cornerRadius = 10;
    // Keeps the handle and not a pointer, so a press after the ad's release finds nothing. The
    // click event is called at once, without the queue that clickShown uses.
    strip.add<UiButton>().onPress = [this, ad] {
        if (Ad* b = find(ad); b && b->events.click) b->events.click();
    };
    text(s, strip, "adbannertitle", {-120, 0}, {460, 50}, p.title, 24, kWhite, true);
    text(s, strip, "adbannerline", {250, 0}, {200, 50}, "Tap to see more", 18, kDim);
    banner_ = ad;
    bannerStrip_ = &root;
}

// Takes the strip off the screen but leaves the ad in ads_; release erases that. The handle and
// the strip pointer are cleared together.
void LocalAds::dropBanner() {
    if (bannerStrip_ && scene_) scene_->remove(bannerStrip_);
    bannerStrip_ = nullptr;
    banner_ = 0;
}

// Needs a scene: openInspector tests for one, and for an inspector already open, before it calls
// this.
void LocalAds::buildInspector() {
    Scene& s = *scene_;
    Object& root = overlayCanvas(s, "adinspector", kInspectorOrder);
    Object& shade = uiObject(s, root, "adinspectorshade", {0, 0}, {4000, 4000});
    shade.add<UiImage>(Color{0, 0, 0, 0.55f});
    Object& panel = uiPanel(s, root, "adinspectorpanel", {0, 0}, {900, 600});
    panel.get<UiImage>()->color = {0.06f, 0.07f, 0.10f, 0.98f};
    text(s, panel, "adinspectortitle", {0, 255}, {800, 50}, "Ad inspector", 34, kWhite, true);
    // One row per format, all with the same name and 36 units apart (195, 159, 123, 87, 51).
    // refreshInspector tells them apart by order alone.
    for (int i = 0; i < kAdFormatCount; ++i)
        text(s, panel, "adinspectorformat", {-200, 195.0f - 36.0f * static_cast<float>(i)}, {420, 34}, "", 22, kWhite)
            .get<UiText>()
            ->align = UiAlign::Left;
    text(s, panel, "adinspectorconsent", {230, 195}, {360, 34}, "", 20, kDim).get<UiText>()->align = UiAlign::Left;
    text(s, panel, "adinspectorlogtitle", {-200, 10}, {420, 30}, "Last log lines", 20, kWhite, true)
        .get<UiText>()
        ->align = UiAlign::Left;
    Object& lines = text(s, panel, "adinspectorlog", {0, -140}, {820, 260}, "", 17, kDim);
    lines.get<UiText>()->align = UiAlign::Left;
    lines.get<UiText>()->valign = UiVAlign::Top;
    Object& close = uiButton(s, panel, "adinspectorclose", {360, 255}, {130, 54}, "Close", nullptr, "");
    close.get<UiButton>()->onPress = [this] { closeInspector(); };
    inspector_ = &root;
    refreshInspector();
}

void LocalAds::refreshInspector() {
    if (!inspector_) return;
    Object* panel = inspector_->findChild("adinspectorpanel");
    if (!panel) return;
    int i = 0;
    for (Object* c : panel->children()) {
        // i counts only the format rows, so the n-th row gets the n-th enum value; the rows must
        // be created in the order of AdFormat.
        if (c->name() != "adinspectorformat" || i >= kAdFormatCount) continue;
        const auto f = static_cast<AdFormat>(i++);
        std::string name = adFormatName(f);
        // Turns "app open" into "App open"; the arithmetic needs names that begin with a
        // lower-case ASCII letter.
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        const std::string line = name + ": " + adStateName(state(f));
        if (auto* t = c->get<UiText>(); t->text != line) t->text = line;
    }
    std::string log;
    for (const std::string& l : logLines()) log += l + "\n";
    if (Object* c = panel->findChild("adinspectorlog"))
        if (auto* t = c->get<UiText>(); t->text != log) t->text = log;
    if (Object* c = panel->findChild("adinspectorconsent")) {
        // The flag of the latest load request, whatever its format.
        const std::string line = std::string("Personalised ads: ") + (lastRequestPersonalised() ? "yes" : "no");
        if (auto* t = c->get<UiText>(); t->text != line) t->text = line;
    }
}

}  // namespace fd
