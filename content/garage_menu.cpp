// The garage's screen: the driver and coin cards, the moped's figures, the
// bottom bar, the race window, the shop and storage window and the coin
// shop panel, all in the house style (dark rounded panels, amber for what
// can be pressed).
#include "content/garage_menu.hpp"

#include <string>

#include "content/ad_content.hpp"
#include "content/achievement_list.hpp"
#include "content/coin_offers.hpp"
#include "content/coin_shop.hpp"
#include "content/level_window.hpp"
#include "content/lobby_scene.hpp"
#include "content/menu_style.hpp"
#include "content/options_panel.hpp"
#include "content/ranking_window.hpp"
#include "engine/scene.hpp"
#include "garage/race_entries.hpp"
#include "menus/options_button.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using namespace menu_style;

UiText& text(Object& o) { return *o.get<UiText>(); }

Object& label(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& t,
              float font, bool bold = false, Color c = {1, 1, 1, 1}, UiAlign align = UiAlign::Center) {
    Object& o = uiLabel(s, parent, name, pos, size, t, font);
    UiText& tx = text(o);
    tx.bold = bold;
    tx.color = c;
    tx.align = align;
    return o;
}

// A dark button with an amber outline, for the bar's menus.
Object& darkButton(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& caption,
                   Object* target, const std::string& op) {
    Object& b = uiButton(s, parent, name, pos, size, caption, target, op);
    auto& img = *b.get<UiImage>();
    img.color = kDarkButton;
    img.outlineColor = UiImage::kAccent;
    UiText& t = text(*b.child(0));
    t.color = {1, 1, 1, 1};
    t.fontSize = size.y * 0.34f;
    return b;
}

// A button that opens (or closes) an options entry.
Object& entryButton(Object& b, int entry) {
    b.add<OptionsButton>(entry);
    return b;
}

void buildTopCards(Scene& s, Object& canvas) {
    Object& driver = uiPanel(s, canvas, "drivercard", {-470, 310}, {320, 78});
    label(s, driver, "drivercaption", {0, 18}, {290, 24}, "DRIVER", 18, true, UiImage::kAccent, UiAlign::Left);
    label(s, driver, names::kNameText, {0, -12}, {290, 36}, "", 28, true, {1, 1, 1, 1}, UiAlign::Left);

    Object& purse = uiPanel(s, canvas, "coincard", {480, 310}, {300, 78});
    Object& coin = uiObject(s, purse, "coinicon", {-112, 0}, {46, 46});
    coin.add<UiImage>(UiImage::kAccent, UiImageStyle::Round).raycastTarget = false;
    label(s, coin, "coinmark", {0, 0}, {46, 46}, "C", 26, true, {0.35f, 0.22f, 0.02f, 1}).get<UiText>()->outline = false;
    label(s, purse, names::kCoinCounter, {28, 0}, {220, 44}, "", 34, true, {1, 1, 1, 1}, UiAlign::Right);
}

// The name input's hidden parts. The moped's figures and tune sliders are
// in the upgrades view (content/parts_menu.cpp).
void buildFigureCard(Scene& s, Object&) {
    Object& hidden = uiObject(s, uiCanvas(s), "tunedata", {kOutOfView.x, 0}, {10, 10});
    uiLabel(s, hidden, "inputfieldtextt", {0, 0}, {10, 10}, "");
    uiObject(s, hidden, "InputFieldname", {0, 0}, {10, 10}).add<UiInputField>();
}

// The garage's own screen, hidden while the shop or the storage is open:
// the title, the moped's figures, the graphics switch and the bottom bar
// with the shop and the storage, the moped's menus and the drive button.
void buildGarageScreen(Scene& s, Object& canvas, Object& settings) {
    Object& parent = uiObject(s, canvas, names::kBottomBarParent, {0, 0}, {1280, 720});
    Object& screen = uiObject(s, parent, "garagescreen", {0, 0}, {1280, 720});
    Object& title = uiObject(s, screen, "garagetitle", {0, 318}, {520, 60});
    auto& t = title.add<UiText>("FIFTY DRAG GARAGE", 40);
    t.bold = true;
    buildFigureCard(s, screen);
    // Filled by the showroom while no moped is in use.
    label(s, screen, names::kGarageHint, {0, -30}, {900, 150}, "", 36, true, UiImage::kAccent);
    Object& graphics = darkButton(s, screen, "graphicsbutton", {560, 230}, {150, 64}, "", &settings, "change");
    graphics.child(0)->setName(names::kGraphicsText);
    text(*graphics.child(0)).fontSize = 19;
    sendsEvent(entryButton(darkButton(s, screen, "openranking", {-545, 230}, {150, 64}, "Rankings", nullptr,
                                      "showopti"), OptionsButton::kQuarterRanking), "rankinglistaan");

    Object& bar = uiObject(s, screen, "bottombar", {0, -305}, {1280, 110});
    auto& strip = bar.add<UiImage>(Color{0.04f, 0.05f, 0.08f, 0.88f});
    strip.raycastTarget = true;
    Object& edge = uiObject(s, bar, "bottomedge", {0, 55}, {1280, 4});
    edge.add<UiImage>(UiImage::kAccent).raycastTarget = false;
    struct Entry {
        const char* name;
        const char* caption;
        int entry;
    };
    const Entry entries[] = {{"openshopbutton", "Shop", OptionsButton::kMopedShop},
                             {"openstoragebutton", "Storage", OptionsButton::kStorage},
                             {"openpartsmenu", "Parts", 2},
                             {"openpaintmenu", "Paint", 3},
                             {"openupgradesmenu", "Upgrades", 4},
                             {"opensellmenu", "Sell", 222}};
    float x = -545;
    for (const Entry& e : entries) {
        entryButton(darkButton(s, bar, e.name, {x, -2}, {150, 72}, e.caption, nullptr, "showopti"), e.entry);
        x += 162;
    }
    Object& drive = uiButton(s, bar, "gotoplay", {505, 4}, {250, 88}, "DRIVE", nullptr, "showopti");
    entryButton(drive, OptionsButton::kDrive);
    text(*drive.child(0)).fontSize = 40;
}

// The drive button's race window: the next challenge and the highway.
void buildRaceWindow(Scene& s, Object& canvas) {
    Object& window = uiPanel(s, canvas, names::kRaceWindow, {0, 20}, {560, 496});
    window.setLocalPosition(kOutOfView);
    window.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.94f};
    label(s, window, "racetitle", {0, 210}, {500, 50}, "CHOOSE A RACE", 36, true);
    Object& panel = uiObject(s, window, "startpanel", {0, 20}, {520, 300});
    panel.add<RaceEntries>();
    label(s, panel, "startnext", {0, 110}, {480, 34}, "", 26, false, UiImage::kAccent);
    uiButton(s, panel, "startracebutton", {0, 40}, {380, 84}, "Drag race", &panel, "startrace");
    uiButton(s, panel, "starthighwaybutton", {0, -70}, {380, 84}, "Highway ride", &panel, "starthighway");
    entryButton(darkButton(s, window, "closeracewindow", {-130, -205}, {200, 56}, "Back", nullptr, "hideoptions"),
                OptionsButton::kRaceWindow);
    // The row under the two big entries: your best mile, and the online
    // race (its button comes with the online entry window).
    text(*darkButton(s, window, "racemybestbutton", {-130, -135}, {250, 60}, "Race my best mile", &panel, "racemybest")
              .child(0))
        .fontSize = 20;
    buildLevelWindow(s, canvas, window);
}

// The shop and storage window: the categories (child 0) and the shop's
// hint (child 1), the title, the info card, the arrows, the action button
// and the close button.
void buildShopWindow(Scene& s, Object& canvas, Object& room) {
    Object& window = uiObject(s, canvas, names::kShopWindow, {0, 0}, {1280, 720});
    window.setLocalPosition(kOutOfView);
    Object& categories = uiObject(s, window, "shopcategories", {0, 238}, {620, 70});
    darkButton(s, categories, "categorybutton1", {-150, 0}, {280, 62}, "Mopeds", &room, "mopoiksi");
    darkButton(s, categories, "categorybutton2", {150, 0}, {280, 62}, "Big bikes", &room, "mopoiksi2");
    label(s, window, "shophint", {0, 190}, {700, 28}, "Shop mopeds are free: make room in the garage first", 20,
          false, kHint);
    label(s, window, "bikeshoptitle", {0, 318}, {600, 56}, "MOPED SHOP", 40, true);

    Object& info = uiPanel(s, window, "bikeinfocard", {460, 20}, {330, 300});
    info.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.86f};
    label(s, info, names::shopInfoText(1), {0, 110}, {300, 44}, "", 28, true, UiImage::kAccent, UiAlign::Left);
    for (int k = 2; k <= 6; ++k)
        label(s, info, names::shopInfoText(k), {0, 120 - 40.0f * float(k)}, {300, 32}, "", 20, false, {1, 1, 1, 1},
              UiAlign::Left);

    label(s, info, "slothint", {0, 0}, {300, 90}, "", 24, false, kHint);
    label(s, window, "shopposition", {460, -155}, {300, 30}, "", 22, true, kHint);

    Object& controls = uiPanel(s, window, "shopcontrols", {0, -300}, {700, 100});
    controls.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.9f};
    darkButton(s, controls, "backarrow", {-250, 0}, {150, 76}, "<", &room, "taaksepainnuoli");
    Object& action = uiButton(s, controls, names::kShopAction, {0, 0}, {300, 80}, "Buy", &room, "ostanappia");
    text(*action.child(0)).fontSize = 36;
    darkButton(s, controls, "nextarrow", {250, 0}, {150, 76}, ">", &room, "seuraavanuoli");
    entryButton(darkButton(s, window, "closebikeshop", {545, 230}, {150, 60}, "Close", nullptr, "hideoptions"),
                OptionsButton::kMopedShop);
}

}  // namespace

void buildGarageMenu(Scene& s, Object& settings, Object& showroom) {
    Object& canvas = uiCanvas(s);
    buildTopCards(s, canvas);
    buildGarageScreen(s, canvas, settings);
    buildRaceWindow(s, canvas);
    buildShopWindow(s, canvas, showroom);
    buildOptionsPanel(s, canvas, *s.findIncludingInactive("garagescreen"));
    // The race window's way to the online race: its paid entry window.
    darkButton(s, *s.findIncludingInactive(names::kRaceWindow), names::kOpenOnlineEntry, {130, -135}, {250, 60},
               "Online race", &buildOnlineEntryWindow(s, canvas), "openonline");
    buildCoinShop(s, canvas);
    Object& column = *s.findIncludingInactive("optionscolumn");
    text(*darkButton(s, column, "openachievements", {0, -122}, {150, 56}, "Achievements", &buildAchievementList(s, canvas),
                     "openlist").child(0)).fontSize = 16;
    buildCoinOffers(s, canvas, column);
    addAdPlacements(s, canvas, true);
}

}  // namespace fd
