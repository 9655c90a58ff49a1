/*
 * Lays out the challenge list and the button in the race window that leads to it. buildLevelWindow
 * makes a menu object parked out of view and, inside it, an opaque body that the helpers fill:
 * tabs and grid on the left, tracks, level selectors and the race button on the right. The code
 * here places objects and attaches components; what a click does is left to those components,
 * reached through the op text given to a button. Child order matters, since captions and markers
 * are reached by their index.
 */
#include "content/level_window.hpp"
#include "content/menu_style.hpp"

#include <cctype>
#include <string>

#include "engine/scene.hpp"
#include "garage/challenge_entry.hpp"
#include "garage/challenge_list.hpp"
#include "garage/track_select.hpp"
#include "garage/track_select_levels.hpp"
#include "garage/track_select_start.hpp"
#include "menus/step_aside.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

using namespace menu_style;
// The price label and TrackButton::prize both take this value, so the amount shown and the amount
// held cannot drift apart.
constexpr int kTrackPrice = 10000;
constexpr int kBuyableTracks = 6;  // the tracks with a strip of their own

// The object must already carry a UiText, as the pointer is used straight away. The component is
// returned so that a caller can go on to switch off the outline in the same statement.
UiText& styleText(Object& o, float size, bool bold, Color c, UiAlign align = UiAlign::Center) {
    UiText& t = *o.get<UiText>();
    t.fontSize = size;
    t.bold = bold;
    t.color = c;
    t.align = align;
    return t;
}

Object& levelLabel(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
              float font, bool bold = false, Color c = {1, 1, 1, 1}, UiAlign align = UiAlign::Center) {
    Object& o = uiLabel(s, parent, name, pos, size, text, font);
    styleText(o, font, bold, c, align);
    return o;
}

// A dark button with an amber edge and a white caption.
Object& darkButton(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& caption,
                   Object* target, const std::string& op, float font) {
    Object& b = uiButton(s, parent, name, pos, size, caption, target, op);
    auto& img = *b.get<UiImage>();
    img.color = kDarkButton;
    img.outlineColor = UiImage::kAccent;
    // uiButton makes the caption as child 0 and takes no font size, so the size is set here.
    styleText(*b.child(0), font, true, {1, 1, 1, 1});
    return b;
}

// Puts a button's caption (child 0) into a box of its own.
void placeCaption(Object& button, const std::string& name, Vec2 pos, Vec2 size) {
    Object& caption = *button.child(0);
    caption.setName(name);
    caption.add<UiRect>(size.x, size.y);
    caption.setLocalPosition({pos.x, pos.y, 0});
}

void buildTabs(Scene& s, Object& body) {
    constexpr float kWidth = 100, kGap = 6;
    // Centres the tabs on x = -170, the middle of the grid below, and starts at the middle of the
    // first tab. With eight pages the row is 8 * 100 + 7 * 6 = 842 wide, so the first tab stands
    // at -170 - 421 + 50 = -541.
    float x = -170 - (challenges::kPages * kWidth + (challenges::kPages - 1) * kGap) / 2 + kWidth / 2;
    for (int p = 0; p < challenges::kPages; ++p, x += kWidth + kGap) {
        const int first = challenges::firstOfPage(p);
        // A page that starts at 51 and holds 50 entries reads "51-100": the last number is
        // included, hence the - 1.
        const std::string caption = std::to_string(first) + "-" + std::to_string(first + challenges::kPerPage - 1);
        Object& tab = darkButton(s, body, names::levelPageTab(p), {x, 210}, {kWidth, 46}, caption, nullptr, "showpage",
                                 18);
        tab.add<LevelPageButton>(first);
    }
}

// Ten columns by five rows; each entry: its caption (child 0), its marker
// in the corner (child 1) and its number on the page (child 2).
void buildGrid(Scene& s, Object& body) {
    constexpr float kCellW = 80, kCellH = 74, kGap = 6;
    Object& list = uiObject(s, body, names::kLevelList, {-170, -34}, {860, 400});
    for (int r = 0; r < challenges::kPerPage; ++r) {
        // Offsets count from the middle of the list: 4.5 steps of 86 to the leftmost column and 2
        // steps of 80 up to the top row. Entry r = 0 lands at (-387, 160) and r = 49 at (387,
        // -160). The 4.5, 2 and 10 are tied to 50 entries; with another page size the grid would
        // no longer be centred.
        const float x = -4.5f * (kCellW + kGap) + float(r % 10) * (kCellW + kGap);
        const float y = 2.0f * (kCellH + kGap) - float(r / 10) * (kCellH + kGap);
        Object& cell = uiButton(s, list, names::levelRow(r), {x, y}, {kCellW, kCellH}, "", nullptr, "click");
        cell.get<UiImage>()->cornerRadius = 12;
        placeCaption(cell, "levelstate" + std::to_string(r + 1), {0, -24}, {kCellW, 20});
        styleText(*cell.child(0), 13, true, {1, 1, 1, 1}).outline = false;
        Object& mark = uiObject(s, cell, "levelmark" + std::to_string(r + 1), {27, 24}, {14, 14});
        // Starts fully transparent, and leaves clicks to the cell it lies on.
        mark.add<UiImage>(Color{0, 0, 0, 0}, UiImageStyle::Round).raycastTarget = false;
        levelLabel(s, cell, "levelnumber" + std::to_string(r + 1), {0, 6}, {kCellW, 40}, std::to_string(r + 1), 30, true)
            .get<UiText>()
            ->outline = false;
        // This is the place on the page, not the number of the challenge overall: the one set of
        // cells serves whichever page is shown.
        cell.add<ChallengeEntry>().challengenumber = r + 1;
    }
}

// Track 0 rides a random strip for free; the others are bought once.
void buildTrackButton(Scene& s, Object& panel, int track, float y) {
    const std::string n = std::to_string(track);
    Object& b = darkButton(s, panel, "trackbutton" + n, {0, y}, {300, 40}, track == 0 ? "Select" : "Buy", nullptr,
                           "click", 17);
    placeCaption(b, "trackcaption" + n, {108, 0}, {76, 38});
    levelLabel(s, b, "trackprice" + n, {38, 0}, {64, 34}, track == 0 ? "" : std::to_string(kTrackPrice), 15, true,
          UiImage::kAccent, UiAlign::Right);
    levelLabel(s, b, "tracknote" + n, {-62, -11}, {156, 16}, track == 0 ? "" : "coins to buy", 12, false, kHint,
          UiAlign::Left);
    std::string name = "Random track";
    // A track without an entry in the table keeps the name set above.
    for (const TrackInfo& t : trackTable())
        if (t.worldCode == track) name = t.name;
    // toupper needs a value in the range of unsigned char, so a plain char, which may be negative,
    // is cast first.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    levelLabel(s, b, "trackname" + n, {-62, track == 0 ? 0.0f : 6.0f}, {156, 24}, name, 15, true, {1, 1, 1, 1},
          UiAlign::Left);
    b.add<TrackButton>(track).prize = kTrackPrice;
}

// Minus (child 0), plus (child 1), the level text and the choose button.
void buildLevelSelector(Scene& s, Object& panel, LevelKind kind, float y) {
    const bool drift = kind == LevelKind::Drift;
    Object& sel = uiObject(s, panel, drift ? "selectdriftlevel" : "selectlavalevel", {0, y}, {300, 70});
    // The row fills the 300 wide box: minus covers -148 to -108, the level text -107 to 7, plus 8
    // to 48 and Choose 58 to 150, so widening one means moving its neighbours. Minus and plus are
    // made first because they have to be children 0 and 1.
    darkButton(s, sel, drift ? "driftminus" : "lavaminus", {-128, -10}, {40, 36}, "-", &sel, "minuslevel", 24);
    darkButton(s, sel, drift ? "driftplus" : "lavaplus", {28, -10}, {40, 36}, "+", &sel, "pluslevel", 24);
    Object& level = levelLabel(s, sel, drift ? names::kDriftLevelText : names::kLavaLevelText, {-50, -10}, {114, 34}, "",
                          16, true);
    level.get<UiText>()->wrap = false;
    darkButton(s, sel, drift ? "driftchoose" : "lavachoose", {104, -10}, {92, 36}, "Choose", &sel, "click", 16);
    levelLabel(s, sel, drift ? "driftheader" : "lavaheader", {0, 20}, {300, 20}, drift ? "DRIFT LEVELS" : "LAVA LEVELS",
          15, true, UiImage::kAccent, UiAlign::Left);
    sel.add<LevelSelector>(kind);
}

void buildTrackPanel(Scene& s, Object& body) {
    Object& panel = uiPanel(s, body, "trackpanel", {432, -5}, {330, 590});
    panel.get<UiImage>()->color = {0.08f, 0.09f, 0.13f, 0.95f};
    levelLabel(s, panel, "tracktitle", {0, 262}, {300, 36}, "TRACKS", 26, true, UiImage::kAccent, UiAlign::Left);
    // Seven buttons, from y = 222 down to 222 - 6 * 44 = -42. At 40 high they leave 4 between
    // them, and the last ends at -62, just above the drift selector's box, which starts at -65.
    for (int t = 0; t <= kBuyableTracks; ++t) buildTrackButton(s, panel, t, 222 - 44.0f * float(t));
    buildLevelSelector(s, panel, LevelKind::Drift, -100);
    buildLevelSelector(s, panel, LevelKind::Lava, -162);
    levelLabel(s, panel, names::kSavedRideText, {0, -216}, {316, 40}, "", 14, false, {1, 1, 1, 1});
    Object& go = uiButton(s, panel, "startcompeti", {0, -262}, {300, 50}, "RACE THIS", nullptr, "pressnow");
    styleText(*go.child(0), 24, true, {0.08f, 0.06f, 0.02f, 1}).outline = false;
    go.add<CompetitionStart>();
}

}  // namespace

void buildLevelWindow(Scene& s, Object& canvas, Object& raceWindow) {
    Object& menu = uiObject(s, canvas, names::kLevelMenu, {0, 0}, {1280, 720});
    menu.setLocalPosition(kOutOfView);
    Object& body = uiPanel(s, menu, "levelmenubody", {0, -40}, {1240, 620});
    // Opaque: the race window and the bottom bar lie under it.
    body.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 1};
    // The left side is centred on x = -170 and 860 wide, so it runs from -600 to 260; the track
    // panel beside it takes 267 to 597.
    levelLabel(s, body, names::kLevelPageTitle, {-170, 262}, {860, 44}, "", 30, true, UiImage::kAccent, UiAlign::Left);
    buildTabs(s, body);
    buildGrid(s, body);
    levelLabel(s, body, "levellegend", {-170, -252}, {860, 24},
          "Gold: won    Amber edge: open, click to race    Grey: locked, win the one before", 16, false, kHint);
    levelLabel(s, body, names::kLevelPageCount, {130, -283}, {260, 30}, "", 20, true, {1, 1, 1, 1}, UiAlign::Right);
    Object& back = darkButton(s, body, "closelevelmenu", {-490, -283}, {200, 48}, "Back", nullptr, "closepage", 20);
    back.add<LevelPageButton>();
    buildTrackPanel(s, body);
    // The body comes on with the first page shown: until then its buttons
    // and selectors have not started and write nothing.
    body.setActive(false);

    // The bottom bar reaches past the list's sides: it steps aside while
    // the list is up.
    StepAside& bar = menu.add<StepAside>();
    // StepAside sits on the menu rather than the body, because the body is switched off at first
    // while the menu is merely out of view.
    bar.windows = {names::kLevelMenu};
    bar.covered = {names::kBottomBar};

    // Belongs to the race window, so switching the body off does not take away the way in.
    Object& open = darkButton(s, raceWindow, "openchallenges", {130, -205}, {230, 56}, "Challenges", nullptr,
                              "showpage", 19);
    open.add<LevelPageButton>();
}

}  // namespace fd
