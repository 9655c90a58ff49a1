// The options panel in the garage as the game builds it, over the garage's
// own parts, paint, upgrades, sell, records, coin shop, challenge list,
// ranking and name windows: each entry's open and close moves the windows
// the table names, and an entry stops at the first window the scene lacks.
// The online profile on "palvelin" also hears which ranking each entry asks
// for; the run has no backend, so no list comes back to move the windows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/garage_scene.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "garage/challenge_entry.hpp"
#include "garage/paint_shop.hpp"
#include "garage/sell_menu.hpp"
#include "garage/showroom.hpp"
#include "menus/options_button.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// Runs option entries by number in the built garage and compares where the windows, the camera
// pivot and the showroom's rotation flag end up with expected values. Heard sits on "palvelin" and
// notes each operation invoked on it, in order, so a test can see what an entry asked for. The
// fixture's load must come first, because its other helpers work on the current scene. A table
// case then parks the windows, runs one entry through a new button and checks the result, while
// later tests also press the garage's own buttons and read labels, the store and the scene index.
class Heard : public Component {
public:
    std::vector<std::string> ops;
    bool invoke(std::string_view op) override {
        ops.emplace_back(op);
        return true;
    }
};

// None of the expected shown or hidden places has x 5555, so a window still found here was not
// moved by the entry.
constexpr Vec3 kParked{5555, 0, 0};
// Windows put back to kParked before a case. One that a case checks but this list lacks would keep
// its place from the case before. Names the scene does not have are skipped.
const char* const kWindows[] = {"partsmenu", "paintmenu",   "upgradeskehys", "sellmenu", "mystatswindow",
                                "dailyrankingmenu", "shopmenu", "namemenu", "levelwindow", "levelmenu",
                                "confirmbutton", "contentlevels"};

struct OptionsGarage : ::testing::Test {
    fdtest::SceneFixture fx;

    void SetUp() override {
        registerRideTemplates(fx.rt);
        registerRiderTemplates(fx.rt);
    }
    Scene& load() {
        fx.load(
            [this](Scene& s) {
                buildGarageScene(s);
                // The scene may already hold this object, perhaps inactive. It is reused then, so
                // that lookups by name do not meet a second one.
                Object* backend = s.findIncludingInactive("palvelin");
                (backend ? *backend : s.create("palvelin")).add<Heard>();
            },
            0);
        fx.frames(2);
        return *fx.rt.scene();
    }
    // Looks among the active objects first and takes an inactive one only when that fails. The
    // name has to exist, since a reference is returned; a test that expects an object to be gone
    // asks the scene itself.
    Object& find(const std::string& name) {
        Object* o = fx.rt.scene()->find(name);
        if (!o) o = fx.rt.scene()->findIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    Showroom& room() { return *find("renderplace").get<Showroom>(); }
    // Runs an entry's open or close from a button of its own.
    void entry(int number, bool open) {
        // Each call adds another button under the Canvas and nothing here takes it away, so a test
        // that runs many entries collects them until the next scene load.
        Object& b = fx.rt.scene()->create("testbutton" + std::to_string(number), &find("Canvas"));
        OptionsButton& button = b.add<OptionsButton>(number);
        fx.frames(1);
        if (open)
            button.showopti();
        else
            button.hideoptions();
    }
    void parkWindows() {
        for (const char* n : kWindows)
            if (Object* o = fx.rt.scene()->findIncludingInactive(n)) o->setLocalPosition(kParked);
        // An x of 5 afterwards means that the entry left the pivot alone.
        find("camerapivot").setPosition({5, 5, 5});
    }
};

// Exact comparison is enough because windows are put at fixed places and not at calculated ones.
bool same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct Move {
    const char* window;
    Vec3 at;
};
// One row of the table: the entry, whether it is opened or closed, and what must hold afterwards.
// Only the windows listed in moves are checked, and listing one at kParked demands that it was not
// touched.
struct EntryCase {
    int entry;
    bool open;
    std::vector<Move> moves;
    int rotation;  // the showroom's touch rotation after, -1: left as it was
    float pivotX;  // NaN: left alone
};

// The hidden places differ in x and y, so a row checks which one an entry uses and not merely that
// the window is out of view. Closing entry 2, for example, sends the parts menu to y 0, while
// other entries send it to y 150.
constexpr Vec3 kShown{0, 0, 0};
constexpr Vec3 kAway{9990, 0, 0};
constexpr Vec3 kMenuAway{9990, 150, 0};
constexpr Vec3 kPaintFar{99990, 150, 0};
constexpr Vec3 kFar{99990, 0, 0};
// NaN cannot be mistaken for a wanted pivot position. It is unequal even to itself, so the check
// below has to use isnan.
const float kLeft = std::nanf("");

TEST_F(OptionsGarage, EveryEntryMovesTheWindowsItsRowNames) {
    load();
    // Entry 66 leaves the ranking window parked although it hides the records and paint windows,
    // because its list never arrives here. Number 12345 belongs to no entry and must move nothing.
    const EntryCase cases[] = {
        {2, true, {{"partsmenu", kShown}, {"paintmenu", kMenuAway}, {"upgradeskehys", kMenuAway}, {"sellmenu", kMenuAway}}, -1, 0.2f},
        {3, true, {{"paintmenu", kShown}, {"upgradeskehys", kMenuAway}, {"partsmenu", kMenuAway}, {"sellmenu", kMenuAway}}, -1, kLeft},
        {4, true, {{"upgradeskehys", kShown}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}, {"sellmenu", kMenuAway}}, 0, 1},
        {5, true, {{"mystatswindow", kShown}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}, {"sellmenu", kMenuAway}}, -1, 0.13f},
        {6, true, {{"dailyrankingmenu", kShown}, {"mystatswindow", kFar}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}, {"sellmenu", kMenuAway}}, -1, kLeft},
        {7, true, {{"shopmenu", kShown}}, -1, kLeft},
        {8, true, {{"namemenu", kShown}}, -1, kLeft},
        {222, true, {{"sellmenu", kShown}, {"partsmenu", kMenuAway}, {"paintmenu", kMenuAway}, {"upgradeskehys", kMenuAway}}, -1, kLeft},
        {600, true, {{"dailyrankingmenu", kShown}, {"mystatswindow", kFar}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}, {"sellmenu", kMenuAway}}, 0, kLeft},
        {616, true, {{"dailyrankingmenu", kShown}, {"mystatswindow", kFar}, {"paintmenu", kPaintFar}}, -1, kLeft},
        {66, true, {{"dailyrankingmenu", kParked}, {"mystatswindow", kFar}, {"paintmenu", kPaintFar}}, -1, kLeft},
        {2, false, {{"partsmenu", kAway}, {"paintmenu", kMenuAway}, {"confirmbutton", kAway}, {"upgradeskehys", kMenuAway}}, 1, kLeft},
        {3, false, {{"paintmenu", kMenuAway}, {"upgradeskehys", kMenuAway}, {"partsmenu", kMenuAway}}, 1, 0.13f},
        {4, false, {{"upgradeskehys", kMenuAway}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}}, 1, 0.13f},
        {5, false, {{"mystatswindow", kAway}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}}, 1, kLeft},
        {6, false, {{"dailyrankingmenu", kFar}, {"paintmenu", kPaintFar}, {"partsmenu", kMenuAway}}, 1, kLeft},
        {7, false, {{"shopmenu", kAway}}, 1, kLeft},
        {8, false, {{"namemenu", kAway}}, 1, kLeft},
        {15, false, {{"levelwindow", kAway}}, -1, kLeft},
        {16, false, {{"levelmenu", kAway}, {"contentlevels", kParked}}, -1, kLeft},
        {222, false, {{"sellmenu", kMenuAway}}, -1, kLeft},
        {5959, false, {{"confirmbutton", kAway}}, -1, kLeft},
        {12345, true, {{"partsmenu", kParked}, {"shopmenu", kParked}}, -1, kLeft},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + (c.open ? " open" : " close"));
        parkWindows();
        // Starts from the opposite of the expected value, so a flag that was never written fails:
        // a row expecting 0 starts at 1, and a row expecting 1 starts at 0. Rows with -1 start at
        // 1 and must still read 1.
        const int rotationBefore = c.rotation == -1 ? 1 : 1 - c.rotation;
        room().rotationAllowed = rotationBefore;
        entry(c.entry, c.open);
        for (const Move& m : c.moves) {
            const Vec3 p = find(m.window).localPosition();
            EXPECT_TRUE(same(p, m.at)) << m.window << " at " << p.x << ", " << p.y;
        }
        EXPECT_EQ(room().rotationAllowed, c.rotation == -1 ? rotationBefore : c.rotation);
        const float x = find("camerapivot").position().x;
        if (std::isnan(c.pivotX))
            EXPECT_FLOAT_EQ(x, 5);
        else
            EXPECT_NEAR(x, c.pivotX, 1e-5f);
    }
}

TEST_F(OptionsGarage, TheRankingEntriesAskTheBackendAndTheSellEntryAsksForAnOffer) {
    load();
    entry(6, true);
    entry(66, true);
    entry(666, true);
    entry(6666, true);
    entry(6166, true);
    entry(616, true);  // shows the list without asking again
    // Six entries were opened but five requests are expected, in the order of the calls. Entries
    // 66 and 6166 ask for the same list, which is why gotoleadernow3 appears twice.
    EXPECT_EQ(find("palvelin").get<Heard>()->ops,
              (std::vector<std::string>{"gotoleadernow", "gotoleadernow3", "gotoleadernow4", "gotoleadernow4b",
                                        "gotoleadernow3"}));
    // Opening and closing also switch the window's first child on and off, besides moving the
    // window.
    EXPECT_TRUE(find("dailyrankingmenu").child(0)->activeSelf());
    entry(6, false);
    EXPECT_FALSE(find("dailyrankingmenu").child(0)->activeSelf());
    SellMenu& sell = *find("sellmenu").get<SellMenu>();
    // Cleared beforehand, so the moped and its worth read below must have been filled in by entry
    // 222.
    sell.mopo = 0;
    sell.mopedworth = 0;
    entry(222, true);
    EXPECT_EQ(sell.mopo, fx.store->getInt("mopoinuse")) << "the offer for the moped in use";
    EXPECT_GT(sell.mopedworth, 0);
    // Only the number is looked for, so the wording around it in the label may change.
    EXPECT_NE(find("sellprizeinfo").get<UiText>()->text.find(std::to_string(sell.mopedworth)), std::string::npos);
}

TEST_F(OptionsGarage, ThePaintEntryPricesThePaintByTheMopedInUse) {
    fx.store->setInt("mopoinuse", 7);
    load();
    // Written again after the load, so the entry finds moped 7 in use whatever building the scene
    // did to the key.
    fx.store->setInt("mopoinuse", 7);
    entry(3, true);
    EXPECT_TRUE(same(find("paintmenu").localPosition(), kShown));
    // The label and the price field are checked separately because the player reads one while the
    // code holds the other; both must say 3500.
    EXPECT_EQ(find("savepaintbutton").child(0)->get<UiText>()->text, "Buy\n3500");
    EXPECT_EQ(find("savepaintbutton").get<PaintShop>()->price, 3500);
}

TEST_F(OptionsGarage, AnEntryStopsAtTheFirstWindowTheSceneLacks) {
    Scene& s = load();
    // The frame after this lets the removal finish, and the assertion then makes sure that the
    // entry really meets a missing window.
    s.remove(&find("paintmenu"));
    fx.frames(1);
    ASSERT_FALSE(s.findIncludingInactive("paintmenu"));
    parkWindows();
    // Entry 4 shows the upgrades window first and then reaches for the paint window. As that is
    // gone, the later steps are left out too: the parts menu stays parked, the rotation flag stays
    // 1 instead of going to 0, and the pivot stays at 5 instead of moving to 1.
    entry(4, true);
    EXPECT_TRUE(same(find("upgradeskehys").localPosition(), kShown));
    EXPECT_TRUE(same(find("partsmenu").localPosition(), kParked)) << "after the missing paint window";
    EXPECT_EQ(room().rotationAllowed, 1);
    EXPECT_FLOAT_EQ(find("camerapivot").position().x, 5);
}

// The upgrades window's own Close is the entry's close: the moped on show
// turns under the finger again once the window has gone.
TEST_F(OptionsGarage, TheUpgradesWindowsCloseGivesBackTheTurningMoped) {
    load();
    entry(4, true);
    ASSERT_EQ(room().rotationAllowed, 0);
    // This close acts on onPress, unlike the garage buttons driven through onClick elsewhere in
    // these tests.
    find("upgradeskehysclose").get<UiButton>()->onPress();
    fx.frames(1);
    EXPECT_EQ(room().rotationAllowed, 1);
    EXPECT_FALSE(same(find("upgradeskehys").localPosition(), kShown));
}

// The page entries open the garage's challenge list on their page; the
// list's own close takes it and the opponent preview away.
TEST_F(OptionsGarage, ThePageEntriesOpenTheChallengeListOnTheirPage) {
    // The two keys differ by one letter: "maaunlocked" plus the number marks a challenge as won,
    // "maaunlockedd" marks it as open. Challenge 52 has both and 53 only the second.
    fx.store->setInt("maaunlocked52", 1);
    fx.store->setInt("maaunlockedd52", 1);  // won counts before open
    fx.store->setInt("maaunlockedd53", 1);
    Scene& s = load();
    // The order matters, since the position in this list gives the page: entry 10 at index 0 shows
    // challenges 1 to 50, and 20000000 at index 7 shows 351 to 400.
    const int entries[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 20000000};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("entry " + std::to_string(entries[i]));
        parkWindows();
        entry(entries[i], true);
        EXPECT_TRUE(same(find("levelmenu").localPosition(), kShown));
        EXPECT_TRUE(find("levelmenu").child(0)->activeSelf());
        EXPECT_EQ(find("levelrow1").get<ChallengeEntry>()->challengenumber, 1 + 50 * i);
        EXPECT_EQ(find("levelrow50").get<ChallengeEntry>()->challengenumber, 50 + 50 * i);
        EXPECT_TRUE(same(find("contentlevels").localPosition(), kParked)) << "the grid shows all 50 where it is";
    }
    // The loop ended on the last page, so the second is opened again. It begins at 51, which puts
    // challenges 52, 53 and 54 in rows 2, 3 and 4.
    entry(100, true);
    EXPECT_EQ(find("levelrow2").get<ChallengeEntry>()->iswon, 1);
    EXPECT_EQ(find("levelrow3").get<ChallengeEntry>()->unlocked, 1);
    EXPECT_EQ(find("levelrow3").get<ChallengeEntry>()->iswon, 0);
    EXPECT_EQ(find("levelrow4").get<ChallengeEntry>()->unlocked, 0);
    // Puts an object with the preview's name in the scene, so that the close has something to take
    // away. The frame after the close lets the removal finish.
    s.create("vastusmopo");
    entry(16, false);
    fx.frames(1);
    EXPECT_TRUE(same(find("levelmenu").localPosition(), kAway));
    EXPECT_FALSE(s.find("vastusmopo"));
}

TEST_F(OptionsGarage, TheRecordsEntryFillsTheWindowAsItOpens) {
    load();
    // Stored after the load, so the labels can only show these values if opening the window fills
    // them. A time of 666 counts as no record and is shown as "-", whereas 8.25 is printed as it
    // is.
    fx.store->setFloat("besttime4", 666);
    fx.store->setFloat("besttime8", 8.25f);
    fx.store->setInt("maxspeed", 71);
    find("Canvas").setLastSibling();
    Object* records = fx.rt.scene()->find("openstatsbutton");
    ASSERT_TRUE(records);
    records->get<UiButton>()->onClick();
    EXPECT_TRUE(same(find("mystatswindow").localPosition(), kShown));
    EXPECT_EQ(find("time record").get<UiText>()->text, "Best 1/4 mile: -");
    EXPECT_EQ(find("time record2").get<UiText>()->text, "Best 1/8 mile: 8.25 S.");
    EXPECT_EQ(find("speed record").get<UiText>()->text, "Max speed: 71 Km/h");
    find("closestats").get<UiButton>()->onClick();
    EXPECT_TRUE(same(find("mystatswindow").localPosition(), kAway));
}

TEST_F(OptionsGarage, TheOnlineEntryWritesTheOnlineCodeAndLoadsTheLobby) {
    load();
    // A tiny scene at index 2 gives the entry somewhere to go without building the real lobby. The
    // index read after one frame shows that the change took place.
    fx.rt.registerScene(2, "lobby", [](Scene& s) { s.create("lobbyroot"); });
    entry(30000000, true);
    fx.frames(1);
    EXPECT_EQ(fx.store->getInt("maa"), 6969);
    EXPECT_EQ(fx.rt.scene()->index(), 2);
}

TEST_F(OptionsGarage, TheCityEntryWearsThePartsByOneRideAndLoadsTheRide) {
    load();
    fx.rt.registerScene(1, "ridestandin", [](Scene& s) { s.create("rideroot"); });
    // Read before the entry runs, because the entry itself takes off the wear. Comparing with this
    // value keeps the test independent of the starting condition: 100 would have to become 95.
    const int tyresBefore = fx.store->getInt("partcondition2");
    entry(3113, true);
    fx.frames(1);
    EXPECT_EQ(fx.store->getInt("maa"), 1000);
    EXPECT_EQ(fx.store->getInt("partcondition2"), tyresBefore - 5);
    EXPECT_EQ(fx.rt.scene()->index(), 1);
}

TEST_F(OptionsGarage, TheDriveButtonOpensTheRaceWindowOrForABrokenMopedTheParts) {
    load();
    struct Case {
        int slot, condition;
        bool broken;
    };
    // Slots 2 and 6 count as broken at zero and below. Slot 3 does not stop the ride even at -40,
    // and slot 0 at 1 is still above the limit.
    const Case cases[] = {{2, 0, true}, {6, -5, true}, {3, -40, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " at " + std::to_string(c.condition));
        // All seven slots go back to 100 first, so a part broken in one case cannot decide the
        // next.
        for (int n = 0; n < 7; ++n) fx.store->setInt("partcondition" + std::to_string(n), 100);
        fx.store->setInt("partcondition" + std::to_string(c.slot), c.condition);
        parkWindows();
        find("gotoplay").get<UiButton>()->onClick();
        fx.frames(1);
        EXPECT_TRUE(same(find("partsmenu").localPosition(), c.broken ? kShown : kParked));
        EXPECT_TRUE(same(find("levelwindow").localPosition(), c.broken ? kParked : kShown));
        // The pop-up is found by its text among the Canvas's direct children, and one already
        // marked for removal does not count.
        bool popup = false;
        for (Object* o : find("Canvas").children())
            if (auto* t = o->get<UiText>()) popup = popup || (t->text == "Repair your bike first" && !o->pendingRemoval());
        EXPECT_EQ(popup, c.broken);
        EXPECT_EQ(fx.store->getInt("partcondition" + std::to_string(c.slot)), c.condition) << "no wear here";
        // At 60 frames a second this is about 4.3 s. Without the wait, a pop-up from a broken case
        // could still be there when the next case expects none.
        fx.frames(260);  // the pop-up goes after 200 physics steps (4 s)
    }
}

}  // namespace
}  // namespace fd
