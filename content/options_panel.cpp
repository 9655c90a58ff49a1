/*
 * Lays the garage's option buttons on the screen object and parks the windows they lead to on the
 * canvas, out of view. A button without a target carries the component that answers its operation,
 * so adding that component is what makes the press work. The rating panel is the other way round:
 * it holds the component and its two buttons name it as their target. Once everything is built,
 * one component on the column watches the listed windows and tells the showroom when any of them
 * changes what may be used.
 */
#include "content/options_panel.hpp"

#include "content/game_links.hpp"
#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "garage/showroom.hpp"
#include "menus/options_button.hpp"
#include "menus/statistics_window.hpp"
#include "menus/step_aside.hpp"
#include "menus/privacy_notice.hpp"
#include "menus/rating_prompt.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using hud::label;

using namespace menu_style;

// The recolouring reaches the caption through child 0, which uiButton makes for its text. Callers
// that need their own component on the button add it to the returned object.
Object& columnButton(Scene& s, Object& parent, const char* name, Vec2 pos, const char* caption, Object* target,
                     const char* op) {
    Object& b = uiButton(s, parent, name, pos, {150, 56}, caption, target, op);
    auto& img = *b.get<UiImage>();
    img.color = kDarkButton;
    img.outlineColor = kAmber;
    UiText& t = hud::text(*b.child(0));
    t.color = kWhite;
    t.fontSize = 20;
    return b;
}

// The records window: seven lines the records entry fills as it opens.
void statisticsWindow(Scene& s, Object& canvas) {
    // Built at its shown place and then parked, so opening it is just a matter of moving it back.
    Object& w = uiPanel(s, canvas, names::kStatsWindow, {0, 10}, {640, 500});
    w.setLocalPosition(kOutOfView);
    w.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.95f};
    label(s, w, "statstitle", {0, 212}, {540, 44}, "YOUR RECORDS", 34, true, kAmber);
    const char* lines[] = {"wheelie record", "max wheeliespeed", "speed record", "reaction record",
                           "time record2",   "time record",      "time record3"};
    float y = 152;
    // The names are the keys by which the texts are found, so they must stay as spelled. The rows
    // run from y 152 down in steps of 44, the seventh at -112, which leaves y at -156 and the slip
    // line at -160.
    for (const char* name : lines) {
        label(s, w, name, {0, y}, {560, 38}, "", 26, false, kWhite).get<UiText>()->align = UiAlign::Left;
        y -= 44;
    }
    label(s, w, kLastSlipText, {0, y - 4}, {560, 30}, "", 19, false, kDim).get<UiText>()->align = UiAlign::Left;
    Object& close = uiButton(s, w, "closestats", {0, -212}, {200, 58}, "Close", nullptr, "hideoptions");
    close.add<OptionsButton>(OptionsButton::kStatistics);
}

// Shown once after a long career of wheelies (it takes itself away
// otherwise as the scene starts).
void ratingPrompt(Scene& s, Object& canvas) {
    Object& p = uiPanel(s, canvas, "ratepanel", {0, 0}, {520, 250});
    p.setLocalPosition(kOutOfView);
    p.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    RatingPrompt& rate = p.add<RatingPrompt>();
    rate.address = gameLinks().storePage;
    label(s, p, "ratetitle", {0, 80}, {480, 40}, "ENJOYING FIFTY DRAG?", 30, true, kAmber);
    label(s, p, "ratetext", {0, 20}, {480, 60}, "A rating in the store helps a small studio a lot.", 22, false, kWhite);
    // Both buttons send to the panel, where RatingPrompt sits, and not to themselves.
    uiButton(s, p, "ratebutton", {-110, -75}, {190, 62}, "Rate", &p, "openmylink");
    columnButton(s, p, "ratelater", {110, -75}, "Later", &p, "killme");
}

}  // namespace

void buildOptionsPanel(Scene& s, Object& canvas, Object& screen) {
    Object& column = uiObject(s, screen, names::kOptionsColumn, {560, 90}, {160, 220});
    columnButton(s, column, "openstatsbutton", {0, 70}, "Records", nullptr, "showopti")
        .add<OptionsButton>(OptionsButton::kStatistics);
    columnButton(s, column, "opencoinshopbutton", {0, 6}, "Coins", nullptr, "showopti")
        .add<OptionsButton>(OptionsButton::kCoinShop);
    Object& privacy = columnButton(s, column, "privacybutton", {0, -58}, "Privacy", nullptr, "openprivacyy");
    privacy.add<PrivacyNotice>().address = gameLinks().privacyPolicy;
    statisticsWindow(s, canvas);
    ratingPrompt(s, canvas);
    // The column, the graphics switch above it, and the rankings button and
    // the video offer on the left step aside while a window is in view (the
    // widest windows reach over those two).
    StepAside& cover = column.add<StepAside>();
    // These are looked up by name, so a new garage window has to be added to the second list
    // before the column makes way for it.
    cover.covered = {names::kOptionsColumn, names::kGraphicsButton, "openranking", names::kGarageAdButton};
    cover.windows = {names::kPartsMenu,   names::kConfirmDialog, names::kPaintMenu,  names::kUpgradesView,
                     names::kSellMenu,    names::kStatsWindow,   names::kCoinShop,   names::kRaceWindow,
                     names::kLevelMenu,   names::kNameMenu,      names::kRankingMenu, "ratepanel",
                     names::kAchievementList, names::kCoinOffers, names::kPromoPanel};
    // The showroom is looked up at each change, so a scene without one is simply left alone. The
    // scene is held by reference and must outlive the column.
    cover.onChange = [&s](bool aside) {
        if (Object* place = s.find(names::kRenderPlace))
            if (auto* showroom = place->get<Showroom>()) showroom->wheelZooms = !aside;
    };
}

}  // namespace fd
