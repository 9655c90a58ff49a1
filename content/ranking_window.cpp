/*
 * Builds the garage's online windows and connects their buttons to the components that answer
 * them. buildOnlineWindows creates the profile and tracker objects first, then the window around
 * one "rankinglists" object that holds the tabs, the rows and the backup card. The checked tabs,
 * the backup and restore buttons and the name menu all get the same profile object, so it has to
 * exist before them. Rows, score and result text are built empty, to be found by name and filled
 * later.
 */
#include "content/ranking_window.hpp"

#include <string>

#include "content/menu_style.hpp"
#include "content/name_menu.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "menus/options_button.hpp"
#include "online/event_tracker.hpp"
#include "online/online_profile.hpp"
#include "online/platform_account.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using namespace menu_style;

// A quiet button with an amber outline.
Object& quietButton(Scene& s, Object& parent, const std::string& name, Vec2 pos, Vec2 size, const char* text,
                    Object* target, const char* op) {
    // The styling relies on uiButton giving the button a UiImage and putting the caption in child
    // 0, and neither is checked. The font follows the height: a 58 high button gets about 22.
    Object& b = uiButton(s, parent, name, pos, size, text, target, op);
    auto& img = *b.get<UiImage>();
    img.color = kDarkButton;
    img.outlineColor = kAmber;
    auto& t = *b.child(0)->get<UiText>();
    t.color = kWhite;
    t.fontSize = size.y * 0.38f;
    return b;
}

void buildRows(Scene& s, Object& lists) {
    Object& rows = uiObject(s, lists, names::kRankingRows, {0, -5}, {840, 332});
    auto& card = rows.add<UiImage>(kCardFill, UiImageStyle::Panel);
    card.raycastTarget = false;
    // The first ten ranks fill the left column from the top, the next ten the right. Row 13 lands
    // at x 210, y 148 - 33 * 3 = 49. The last row of a column is at -149, so with its half height
    // of 15 it still fits the 332 high card.
    for (int i = 0; i < kRankingRows; ++i) {
        const float x = i < 10 ? -210.0f : 210.0f;
        const float y = 148.0f - 33.0f * float(i % 10);
        Object& row = uiObject(s, rows, names::rankingRow(i), {x, y}, {400, 30});
        styledLabel(s, row, names::rankingRowText(i).c_str(), {0, 0}, {390, 30}, "", 22, i < 3 ? kAmber : kWhite,
                UiAlign::Left);
    }
}

// The coin backup card: sign in, back up, restore, and what happened.
void buildBackupCard(Scene& s, Object& lists, Object& profile) {
    Object& card = uiObject(s, lists, "backupcard", {0, -224}, {840, 86});
    card.add<UiImage>(kCardFill, UiImageStyle::Panel).raycastTarget = false;
    styledLabel(s, card, "backuptitle", {-305, 20}, {210, 30}, "COIN BACKUP", 20, kAmber, UiAlign::Left, true);
    styledLabel(s, card, names::kBackupResult, {-305, -16}, {210, 44}, "", 17, kDim, UiAlign::Left);
    Object& signIn = quietButton(s, card, names::kSignIn, {-45, 0}, {170, 58}, "Sign in", nullptr,
                                 "kirjaaennenostoo");
    // The sign-in component sits on the button itself, which is why the button is built with no
    // other target.
    signIn.add<LeaderboardManager>();
    sendsEvent(signIn, "faceleaderiin");
    quietButton(s, card, "backupbutton", {140, 0}, {170, 58}, "Back up", &profile, "reggauspalvelimeenjatallennus");
    quietButton(s, card, "restorebutton", {325, 0}, {170, 58}, "Restore", &profile, "loginpalvelimeenjalataus");
}

}  // namespace

// Uses the button's onPress slot, so a second call on the same button replaces the first event.
// The tracker is looked up at each press: it may be created after the button, and if there is none
// the press records nothing. The event pointer is kept as it is, so pass a string literal. An
// object without a UiButton is left alone.
void sendsEvent(Object& button, const char* event) {
    auto* b = button.get<UiButton>();
    if (!b) return;
    Object* self = &button;
    b->onPress = [self, event] {
        if (Object* tracker = self->scene().find(names::kEventTracker)) tracker->sendMessage(event);
    };
}

void buildOnlineWindows(Scene& s, Object& canvas) {
    Object& profile = s.create(names::kBackend);
    // This has to be the name registerOnlineTemplates registers the indicator under.
    profile.add<OnlineProfile>().loading = names::kWaitingTemplate;
    s.create(names::kEventTracker).add<EventTracker>();

    Object& window = uiPanel(s, canvas, names::kRankingMenu, {0, 0}, {900, 580});
    // Moved away instead of hidden, so opening the window means setting its position.
    window.setLocalPosition(kOutOfView);
    window.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.95f};
    Object& lists = uiObject(s, window, "rankinglists", {0, 0}, {900, 580});
    styledLabel(s, lists, names::kRankingTitle, {-250, 245}, {380, 50}, "RANKINGS", 38, kWhite, UiAlign::Left, true);
    styledLabel(s, lists, names::kOwnScore, {135, 245}, {340, 40}, "", 24, kAmber, UiAlign::Right, true);

    struct Tab {
        const char* name;
        const char* text;
        int entry;
    };
    // The entry goes to the tab's OptionsButton and tells it which list to show; all four tabs
    // send the same operation.
    const Tab tabs[] = {{"rankingtab4", "1/4 mile", OptionsButton::kQuarterRanking},
                        {"rankingtab8", "1/8 mile", OptionsButton::kEighthRanking},
                        {"rankingtabmanual", "Manual gears", OptionsButton::kManualRanking},
                        {"rankingtabwins", "Online wins", OptionsButton::kWinsRanking}};
    constexpr float kTabWidth = 136, kTabStep = 142;
    // Centres run from -355 in steps of 142 to 355 for the sixth tab, leaving 6 between tabs. The
    // outer edges are at 423 either way, inside the window's half width of 450. A seventh tab
    // would not fit without smaller steps.
    float x = -355;
    // Six tabs side by side: their texts a size smaller than a button's.
    auto tabText = [](Object& tab) { tab.child(0)->get<UiText>()->fontSize = 17; };
    for (const Tab& t : tabs) {
        Object& tab = quietButton(s, lists, t.name, {x, 188}, {kTabWidth, 52}, t.text, nullptr, "showopti");
        tab.add<OptionsButton>(t.entry);
        sendsEvent(tab, "rankinglistaan2");
        tabText(tab);
        x += kTabStep;
    }
    // The checked lists: times whose race the backend replayed to the
    // same time.
    tabText(quietButton(s, lists, "rankingtabchecked4", {x, 188}, {kTabWidth, 52}, "1/4 checked", &profile,
                        "showcheckedquarter"));
    // The loop leaves x at the fifth place, 213, so this one goes to 355.
    tabText(quietButton(s, lists, "rankingtabchecked8", {x + kTabStep, 188}, {kTabWidth, 52}, "1/8 checked",
                        &profile, "showcheckedeighth"));
    buildRows(s, lists);
    buildBackupCard(s, lists, profile);
    // Belongs to the window and is added after the lists, which must stay child 0.
    quietButton(s, window, "closeranking", {375, 245}, {110, 48}, "Close", nullptr, "hideoptions")
        .add<OptionsButton>(OptionsButton::kQuarterRanking);
    buildNameMenu(s, canvas, profile);
}

void registerOnlineTemplates(Runtime& rt) {
    rt.registerTemplate(names::kWaitingTemplate, [](Scene& s) -> Object& {
        Object& o = s.create(names::kWaitingTemplate);
        o.add<UiRect>(300, 70);
        o.add<UiImage>(Color{0.04f, 0.05f, 0.08f, 0.96f}, UiImageStyle::Panel).outlineColor = kAmber;
        styledLabel(s, o, "loadingtext", {0, 0}, {280, 60}, "Loading rankings...", 26, kAmber, UiAlign::Center, true);
        return o;
    });
}

}  // namespace fd
