// The achievements: each entry's progress text and state for its saved
// statistic, and the claim that pays once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/achievement.hpp"
#include "progress/achievement_table.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// The table cases put typed values into an in-memory store and read them through viewAchievement,
// with no scene involved. EntryScene then builds one row around an Achievement, so that check()
// and a button press act on real UI objects while the tests compare the store, the label texts and
// the sprite. In those scene tests the saved values go in first, then build(), then check(), which
// brings the row up to date with the store. The last test calls claimAchievement on a bare store.
struct Saved {
    const char* key;
    float value;
    // Chooses between setFloat and setInt. Both kinds travel in value as a float, so a whole
    // number has to be one that a float holds exactly, which is certain up to 16777216.
    bool isFloat;
};

struct ProgressCase {
    const char* what;
    int n;
    std::vector<Saved> saved;
    // Compared as a whole: "" means the entry shows nothing, while "/100" means only the number
    // before the slash is left out.
    const char* text;
    AchievementState state;
};

class AchievementProgress : public ::testing::TestWithParam<ProgressCase> {};

// Each case gets its own empty store, so a key the case does not list is absent, not saved as 0.
TEST_P(AchievementProgress, ShowsTheStatisticAgainstItsGoal) {
    const ProgressCase& c = GetParam();
    auto store = Store::memory();
    for (const Saved& v : c.saved) {
        if (v.isFloat) store->setFloat(v.key, v.value);
        else store->setInt(v.key, static_cast<int>(v.value));
    }
    const AchievementView view = viewAchievement(*store, c.n);
    EXPECT_EQ(view.text, c.text);
    EXPECT_EQ(view.state, c.state);
}

using enum AchievementState;
// An entry passes when its statistic is strictly above a threshold, and the text is rounded
// separately. Entry 1 accepts 999.5 because it is above 999, and writes it as 1000. Entry 3 needs
// more than 10000, so exactly 10000 reads as full but stays InProgress. Once passed, the goal
// stands on both sides: 250 gives 200/200 on entry 48. Entry 43 is decided by lapsrecord but
// displays laprecord, so 3 and 7 give 7/5 with nothing to claim.
INSTANTIATE_TEST_SUITE_P(
    Entries, AchievementProgress,
    ::testing::Values(
        ProgressCase{"a wheelie just short of 1000 m rounds up and passes", 1, {{"myrecord", 999.5f, true}}, "1000/1000",
                     Claimable},
        ProgressCase{"999 m is not above 999", 1, {{"myrecord", 999, true}}, "999/1000", InProgress},
        ProgressCase{"10000 m is not above 10000: the text reads full, the entry is not done", 3,
                     {{"myrecord", 10000, true}}, "10000/10000", InProgress},
        ProgressCase{"just above 10000 m", 3, {{"myrecord", 10000.5f, true}}, "10000/10000", Claimable},
        ProgressCase{"no wheelie yet: the whole number of 0 is written as nothing", 5, {}, "/100", InProgress},
        ProgressCase{"the total with one decimal", 12, {{"totalwheelies", 512.34f, true}}, "512.3/1000", InProgress},
        ProgressCase{"0.99 saved is not above the goal 0.99", 9, {{"totalwheelies", 0.99f, true}}, "1/1", InProgress},
        ProgressCase{"a whole metre passes", 9, {{"totalwheelies", 1, true}}, "1/1", Claimable},
        ProgressCase{"counters in plain digits, 0 included", 13, {}, "0/50", InProgress},
        ProgressCase{"250 km/h on the 300 goal", 49, {{"fastest", 250, false}}, "250/300", InProgress},
        ProgressCase{"250 km/h passes 100", 47, {{"fastest", 250, false}}, "100/100", Claimable},
        ProgressCase{"250 km/h passes 200", 48, {{"fastest", 250, false}}, "200/200", Claimable},
        ProgressCase{"the lap goal tests one counter and shows the other", 43,
                     {{"lapsrecord", 3, false}, {"laprecord", 7, false}}, "7/5", InProgress},
        ProgressCase{"five laps pass", 43, {{"lapsrecord", 5, false}}, "5/5", Claimable},
        ProgressCase{"upgrades bought", 36, {{"paidpart", 200, false}}, "200/200", Claimable},
        ProgressCase{"a claimed entry shows nothing whatever its statistic", 5,
                     {{"myrecord2", 5000, true}, {"achidone5", 1, false}}, "", Claimed},
        ProgressCase{"a claimed entry below its goal shows nothing either", 54, {{"achidone54", 1, false}}, "",
                     Claimed}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return "case" + std::to_string(info.index); });

TEST(AchievementTable, EveryEntryHasItsGoalAboveItsThreshold) {
    for (int n = 1; n <= kAchievementCount; ++n) {
        const AchievementGoal& g = achievementGoal(n);
        EXPECT_LE(g.above, g.goal) << n;
        // The threshold may equal the goal or lie up to one unit below it. For entry 1 that is 999
        // against 1000, and 999 is above 998.99; the extra 0.01 lets a gap of exactly one through.
        EXPECT_GT(g.above, g.goal - 1.01) << n;
    }
}

// An entry as the list builds it: the button at child 0, something at
// child 1, the progress text at child 2; the coin counter and a till that
// counts its rings beside it.
struct Till : Component {
    int rings = 0;
    // Accepts every operation but counts only this one, so a different sound sent to the till
    // leaves rings at 0.
    bool invoke(std::string_view op) override {
        if (op == "soitaosto") ++rings;
        return true;
    }
};

struct EntryScene : ::testing::Test {
    fdtest::SceneFixture fx;
    Achievement* entry = nullptr;
    Object* button = nullptr;
    Object* progress = nullptr;

    void build(int n) {
        fx.load([&](Scene& s) {
            Object& canvas = uiCanvas(s);
            uiLabel(s, canvas, "coins", {0, 0}, {100, 30}, "");
            s.create("sound1").add<Till>();
            Object& row = uiObject(s, canvas, "row", {0, 0}, {800, 70});
            // The press sends "take" to the row itself, where the Achievement added further down
            // answers it.
            button = &uiButton(s, row, "claim", {0, 0}, {100, 50}, "", &row, "take");
            // Starts switched off, so a pressable button later shows that the entry turned it on.
            button->get<UiButton>()->interactable = false;
            uiObject(s, row, "icon", {0, 0}, {50, 50});
            progress = &uiLabel(s, row, "progress", {0, 0}, {100, 30}, "");
            entry = &row.add<Achievement>();
            entry->achinumber = n;
            // Two different sprite numbers, neither of them 0, so that a claimed row, a claimable
            // row and an untouched button can be told apart.
            entry->done = 7;
            entry->cash = 8;
        });
        fx.frames(1);
    }
    const std::string& text() const { return progress->get<UiText>()->text; }
    int sprite() const { return button->get<UiImage>()->sprite; }
    bool pressable() const { return button->get<UiButton>()->interactable; }
    int rings() { return fx.rt.scene()->find("sound1")->get<Till>()->rings; }
    const std::string& counter() { return fx.rt.scene()->find("coins")->get<UiText>()->text; }
};

// The saved 120 is enough for entry 47, whose goal is 100. Its reward is 50000, which takes the
// balance from 1200 to 51200.
TEST_F(EntryScene, ClaimPaysOnceAndTheButtonThenRefuses) {
    keys::coins.set(*fx.store, 1200);
    keys::fastestWheelie.set(*fx.store, 120);
    build(47);
    entry->check();
    EXPECT_EQ(text(), "100/100");
    EXPECT_EQ(sprite(), 8);
    ASSERT_TRUE(pressable());

    EXPECT_TRUE(button->get<UiButton>()->onClick());
    EXPECT_EQ(keys::coins.get(*fx.store), 51200);
    EXPECT_EQ(keys::achievementClaimed(47).get(*fx.store), 1);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(sprite(), 7);
    EXPECT_FALSE(pressable());
    EXPECT_EQ(counter(), "51 200");
    EXPECT_EQ(rings(), 1);

    // Neither the button nor the operation sent by name pays again.
    EXPECT_FALSE(button->get<UiButton>()->onClick());
    // Goes round the disabled button, so here the entry itself has to refuse.
    entry->invoke("take");
    // The statistic still passes its goal, so a fresh check must let the claimed mark win over it
    // and not offer the reward again.
    entry->check();
    EXPECT_EQ(keys::coins.get(*fx.store), 51200);
    EXPECT_EQ(rings(), 1);
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(pressable());
}

TEST_F(EntryScene, AnEntryShortOfItsGoalLeavesTheButtonAndPaysNothing) {
    keys::coins.set(*fx.store, 300);
    keys::fastestWheelie.set(*fx.store, 250);
    build(49);
    entry->check();
    EXPECT_EQ(text(), "250/300");
    EXPECT_FALSE(pressable());
    // Still the sprite from the build, neither done (7) nor cash (8): check() does not touch the
    // picture of an entry short of its goal.
    EXPECT_EQ(sprite(), 0);
    entry->take();
    EXPECT_EQ(keys::coins.get(*fx.store), 300);
    // The key must be absent, not merely 0: a refused claim writes nothing.
    EXPECT_FALSE(keys::achievementClaimed(49).present(*fx.store));
}

// The balance starts 3647 below the largest 32-bit signed value, so adding the reward has to stop
// at 2147483647 instead of overflowing. The return value is the new balance, or -1 for a number
// that is no entry; 0 and 55 lie just outside the list at either end.
TEST(AchievementClaim, TheBalanceStopsAtTheLargestItCanHold) {
    auto store = Store::memory();
    keys::coins.set(*store, 2147480000);
    keys::stuntsRecord.set(*store, 50);
    EXPECT_EQ(claimAchievement(*store, 13), 2147483647);
    EXPECT_EQ(keys::coins.get(*store), 2147483647);
    EXPECT_EQ(claimAchievement(*store, 0), -1);
    EXPECT_EQ(claimAchievement(*store, 55), -1);
}

}  // namespace
}  // namespace fd
