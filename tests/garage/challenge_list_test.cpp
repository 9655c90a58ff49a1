// The challenge list as the garage builds it: the states a page shows from
// the saved progress, which entries start a ride, and the tabs and the
// close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_window.hpp"
#include "garage/challenge_entry.hpp"
#include "garage/challenge_list.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;

// The window is built alone, without the rest of the garage, so a test reaches its objects by name
// and adds whatever else it needs itself.
struct ChallengeList : ::testing::Test {
    fdtest::SceneFixture fx;

    // The ride scene is registered with one bare object, so a started challenge has somewhere to
    // go and the scene's index tells whether it went.
    fd::Scene& load() {
        fx.rt.registerScene(fd::scenes::kRide, "ride", [](fd::Scene& s) { s.create("ride"); });
        fx.load([](fd::Scene& s) {
            Object& canvas = fd::uiCanvas(s);
            fd::buildLevelWindow(s, canvas, fd::uiObject(s, canvas, "levelwindow", {0, 0}, {560, 430}));
        });
        fx.frames(1);
        return *fx.rt.scene();
    }
    Object* find(const std::string& name) { return fx.rt.scene()->find(name); }
    // r counts from 0 while the objects count from 1, so row(0) is levelrow1. The result of find
    // is not checked, so open a page before calling this.
    fd::ChallengeEntry& row(int r) { return *find("levelrow" + std::to_string(r + 1))->get<fd::ChallengeEntry>(); }
    std::string text(const std::string& name) {
        Object* o = find(name);
        auto* t = o ? o->get<fd::UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    void click(const std::string& name) {
        find(name)->get<fd::UiButton>()->onClick();
        fx.frames(1);
    }
};

TEST_F(ChallengeList, PagesShowWonOpenAndLockedFromTheProgress) {
    fd::Store& st = *fx.store;
    // Wins and openings are separate keys. 4 has only a win and must still count as unlocked, 3
    // has neither and stays locked, and 51 has neither but heads a page.
    for (int n : {1, 4, 52}) fd::keys::challengeWon(n).set(st, 1);
    for (int n : {2, 5, 53, 102}) fd::keys::challengeOpen(n).set(st, 1);
    fd::Scene& s = load();
    struct Case {
        int first, row;
        int number, iswon, unlocked;
        const char* caption;
    };
    const Case cases[] = {
        {1, 0, 1, 1, 1, "WON"},       {1, 1, 2, 0, 1, "RACE"},      {1, 2, 3, 0, 0, "LOCKED"},
        {1, 3, 4, 1, 1, "WON"},       {1, 4, 5, 0, 1, "RACE"},      {1, 49, 50, 0, 0, "LOCKED"},
        {51, 0, 51, 0, 1, "RACE"},  // the first of a page is always open
        {51, 1, 52, 1, 1, "WON"},     {51, 2, 53, 0, 1, "RACE"},    {51, 3, 54, 0, 0, "LOCKED"},
        {101, 1, 102, 0, 1, "RACE"},  {351, 0, 351, 0, 1, "RACE"},  {351, 49, 400, 0, 0, "LOCKED"},
    };
    for (const Case& c : cases) {
        // One scene serves all the pages, so a page change must rewrite the rows: row 0 reads WON
        // on page 1 and RACE on page 51.
        fd::openLevelPage(s, c.first);
        const fd::ChallengeEntry& e = row(c.row);
        SCOPED_TRACE("page " + std::to_string(c.first) + " row " + std::to_string(c.row));
        EXPECT_EQ(e.challengenumber, c.number);
        EXPECT_EQ(e.iswon, c.iswon);
        EXPECT_EQ(e.unlocked, c.unlocked);
        EXPECT_EQ(text("levelstate" + std::to_string(c.row + 1)), c.caption);
        EXPECT_EQ(text("levelnumber" + std::to_string(c.row + 1)), std::to_string(c.row + 1)) << "pages count 1 to 50";
        EXPECT_EQ(find("levelrow" + std::to_string(c.row + 1))->get<fd::UiButton>()->interactable, c.unlocked == 1);
    }
    fd::openLevelPage(s, 51);
    EXPECT_EQ(text("levelpagetitle"), "CHALLENGES 51-100  \xC2\xB7  1/4 MILE");
    // The count covers this page alone: 52 is won here, while the wins on 1 and 4 belong to the
    // first page.
    EXPECT_EQ(text("levelpagecount"), "1 / 50 won");
}

TEST_F(ChallengeList, OnlyOpenEntriesStartTheirChallengeWithOneRideOfWear) {
    struct Case {
        int first, row;
        bool openedByWin;
        bool starts;
    };
    const Case cases[] = {
        {1, 0, false, true},    // challenge 1
        {51, 0, false, true},   // 51 starts even when never opened
        {51, 1, false, false},  // 52 waits for a win on 51
        {51, 1, true, true},
        {1, 9, false, false},
    };
    for (const Case& c : cases) {
        const int n = c.first + c.row;
        SCOPED_TRACE("challenge " + std::to_string(n));
        // The store outlives the scene, so without this a started case would leave its world code
        // and wear to the next one.
        fx.store->deleteAll();
        // 7 is none of the challenges tried here (1, 51, 52 and 10), so reading 7 back means that
        // nothing was started.
        fd::keys::worldCode.set(*fx.store, 7);
        fd::keys::partCondition(6).set(*fx.store, 100);
        if (c.openedByWin) fd::keys::challengeOpen(n).set(*fx.store, 1);
        fd::Scene& s = load();
        fd::openLevelPage(s, c.first);
        fx.rt.setInputPhase(true);
        // This is the entry's own click, not its button's, so a locked entry has to refuse by
        // itself.
        row(c.row).click();
        fx.rt.setInputPhase(false);
        fx.frames(1);
        EXPECT_EQ(fx.rt.scene()->index(), c.starts ? fd::scenes::kRide : 0);
        EXPECT_EQ(fd::keys::worldCode.get(*fx.store), c.starts ? n : 7);
        EXPECT_EQ(fd::keys::partCondition(6).get(*fx.store), c.starts ? 97 : 100);
    }
}

TEST_F(ChallengeList, TabsOpenTheirPageAndBackClosesTheList) {
    fd::Scene& s = load();
    // A closed list is parked at x 9990 and an open one sits at 0, so the position tells the two
    // apart.
    EXPECT_EQ(find("levelmenu")->localPosition().x, 9990);
    EXPECT_EQ(find("levelpage3"), nullptr) << "the list's body is off until a page is shown";
    click("openchallenges");
    click("levelpage3");
    EXPECT_EQ(find("levelmenu")->localPosition().x, 0);
    EXPECT_EQ(row(0).challengenumber, 101);
    EXPECT_EQ(text("levelpagetitle"), "CHALLENGES 101-150  \xC2\xB7  1/4 MILE");
    // The window alone brings no opponent preview, so one is made under the name the close button
    // has to clear.
    s.create("vastusmopo");
    click("closelevelmenu");
    EXPECT_EQ(find("levelmenu")->localPosition().x, 9990);
    EXPECT_EQ(find("vastusmopo"), nullptr) << "the opponent preview goes with the list";
}

TEST_F(ChallengeList, TheRaceWindowButtonOpensThePageOfTheNextChallenge) {
    // 262 / 50 is 5 in whole numbers and 5 * 50 + 1 = 251, so challenge 263 belongs to the sixth
    // page.
    fd::keys::worldCode.set(*fx.store, 263);
    load();
    click("openchallenges");
    EXPECT_EQ(row(0).challengenumber, 251);
    EXPECT_EQ(text("levelpagetitle"), "CHALLENGES 251-300  \xC2\xB7  1/4 MILE");
    EXPECT_EQ(find("levelpage6")->get<fd::UiImage>()->color.r, fd::UiImage::kAccent.r) << "its tab is lit";
}

}  // namespace
