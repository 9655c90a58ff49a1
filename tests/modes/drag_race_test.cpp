// The drag race in a small scene: the countdown, the finishes, the
// prize, the records and the ladder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../engine/scene_fixture.hpp"
#include "modes/drag_race.hpp"
#include "modes/race_restart.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"

namespace {

// Drives fd::DragRace through its public calls and checks what it leaves in the labels, the lamps
// and the store. RaceFixture writes the save keys, loads a scene holding the objects that are
// looked up by name, and keeps a pointer to the race. A test then calls starttii and either steps
// frames along the race clock or sets the clock by hand just before itsemaaliin or enemymaaliin.
// Finish times are the clock minus 6, so a clock of 6 + 17.5 means a run of 17.5 seconds.
struct RaceFixture : fdtest::SceneFixture {
    fd::DragRace* race = nullptr;

    // The keys are written before load because the race has taken its records from the store by
    // the time load returns. A caller may hand over its own store, as the write-stop test does
    // with one on disk; otherwise it lives in memory.
    explicit RaceFixture(int worldCode, std::unique_ptr<fd::Store> own = fd::Store::memory())
        : fdtest::SceneFixture(std::move(own)) {
        fd::keys::worldCode.set(*store, worldCode);
        fd::keys::bestReaction.set(*store, 6);
        // 666 stands for no record yet, so a finish of 17.5 or 21 seconds replaces it.
        for (const char* k : {"besttime8", "besttime4", "besttime1"}) store->setFloat(k, 666);
        fd::keys::coins.set(*store, 1000);
        load([](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            for (const char* name : {"current wheelie", "timeattacktext", "totalpoints", "wheeliepoints", "driftingpoints",
                                     "startpoints", "startpoints2", "mytime1", "mytime2", "mytime3", "enemytime1",
                                     "winner1", "winner2", "coins"})
                fd::uiLabel(s, canvas, name, {0, 0}, {100, 30}, "");
            fd::uiObject(s, canvas, "Tachometer", {0, 0}, {10, 10}).add<fd::UiImage>().color = {1, 0, 0, 1};
            // The lamps share one name and are told apart by child order alone. They start
            // switched off, so a lit lamp proves that the countdown lit it.
            fd::Object& lights = s.create("dragvalo");
            for (int i = 0; i < 3; ++i) s.create("lamp", &lights).setActive(false);
            fd::Object& menu = fd::uiObject(s, canvas, "gamemenu", {9990, 0}, {10, 10});
            for (int i = 0; i < 2; ++i) fd::uiObject(s, menu, "menuchild", {0, 0}, {10, 10});
            fd::Object& rm = fd::uiObject(s, canvas, "restartmenu", {0, 0}, {10, 10});
            fd::uiLabel(s, rm, "restarttext", {0, 0}, {10, 10}, "");
            rm.add<fd::RaceRestart>();
            fd::Object& g = s.create("gamelogic");
            g.add<fd::AudioSource>("startsound1");
            g.add<fd::DragRace>();
        });
        race = rt.scene()->find("gamelogic")->get<fd::DragRace>();
    }
    // Nothing is checked on the way, so the object must still be in the scene and carry a UiText.
    // After a finish one of the two winner labels is gone.
    std::string text(const char* name) { return *rt.scene()->find(name)->get<fd::UiText>()->uiText(); }
    bool lamp(int i) { return rt.scene()->find("dragvalo")->child(static_cast<size_t>(i))->activeSelf(); }
    // Runs physics steps until the race clock passes `clock`.
    void runTo(float clock) {
        while (race->clock < clock) rt.frame(0.02f);
    }
};

}  // namespace

// The clock runs from -8 up to the release at 6, a wait of 14 seconds. The targets must rise
// through the test, since runTo only steps forward.
TEST(DragCountdown, PromptsAndLampsOnTheRaceClock) {
    RaceFixture f(60);
    f.race->starttii();
    EXPECT_EQ(f.race->clock, -8.0f);
    f.runTo(-5.99f);
    EXPECT_EQ(f.text("current wheelie"), "Hold Brake & Throttle\nto warm up tyre");
    f.runTo(-2.0f);
    EXPECT_EQ(f.text("current wheelie"), "");
    // Targets such as 2.005 lie just past the change they check. In steps of 0.02 the clock lands
    // close to 2.0, perhaps a rounding error below it, and the extra 0.005 forces one more step.
    f.runTo(2.005f);
    EXPECT_EQ(f.text("current wheelie"), "Hold Clutch & tap Throttle\nto rev engine");
    EXPECT_TRUE(f.lamp(0));
    EXPECT_FALSE(f.lamp(1));
    f.runTo(4.005f);
    EXPECT_FALSE(f.lamp(0));
    EXPECT_TRUE(f.lamp(1));
    f.runTo(6.005f);
    EXPECT_EQ(f.text("current wheelie"), "Release Clutch!");
    EXPECT_TRUE(f.lamp(2));
    // The fixture paints this image red with a green part of 0, so a green part of 1 shows that
    // the countdown recoloured it.
    auto c = f.rt.scene()->find("Tachometer")->get<fd::UiImage>()->color;
    EXPECT_EQ(c.g, 1.0f);
    f.runTo(6.5f);
    EXPECT_EQ(f.race->released, 1);
    // Only the ending is compared, because the number before it depends on the exact step. A text
    // shorter than three characters would make substr throw.
    EXPECT_EQ(f.text("timeattacktext").substr(f.text("timeattacktext").size() - 3), " S.");
    f.runTo(8.005f);
    EXPECT_EQ(f.text("current wheelie"), "");
    EXPECT_FALSE(f.lamp(2));
}

// The prize is 734.25 + 500 for the reaction + 50 * 10 for the code + 1500 = 3234.25, which lifts
// 1000 coins to 4234. The label shows 800 less with the fraction dropped: 2434.
TEST(DragFinish, WinPaysBonusPlusFiftyPerCodePlus1500AndShows800Less) {
    RaceFixture f(10);
    f.race->starttii();
    f.race->clock = 6 + 17.5f;
    f.race->bonusPoints = 1234.25f - 500;  // the reaction line adds 500 below
    f.race->reaction = 0.2f;
    f.race->itsemaaliin();
    EXPECT_EQ(fd::keys::coins.get(*f.store), 4234);
    EXPECT_EQ(f.text("coins"), "4 234") << "the ride's coin counter shows the prize";
    EXPECT_EQ(f.text("totalpoints"), "Total: 2434");
    EXPECT_EQ(f.text("startpoints"), "Reaction bonus: 500");
    EXPECT_EQ(f.text("restarttext"), "Next race");
    EXPECT_EQ(fd::keys::worldCode.get(*f.store), 11);
    EXPECT_EQ(fd::keys::challengeWon(10).get(*f.store), 1);
    EXPECT_EQ(fd::keys::challengeOpen(11).get(*f.store), 1);
    EXPECT_FLOAT_EQ(fd::keys::bestTimeEighth.get(*f.store), 17.5f);
    EXPECT_EQ(f.rt.scene()->find("restartmenu")->get<fd::RaceRestart>()->won, 1);
    EXPECT_EQ(f.text("mytime3"), "0.2");
    // The losing label is looked up one frame after the finish, so that its removal has taken
    // effect.
    f.frames(1);
    EXPECT_EQ(f.rt.scene()->find("winner2"), nullptr);
    EXPECT_NE(f.rt.scene()->find("winner1"), nullptr);
    // The menu is parked at x 9990 by the fixture; reaching the origin means the finish brought it
    // into view.
    EXPECT_EQ(f.rt.scene()->find("gamemenu")->localPosition(), fd::Vec3{});
}

TEST(DragFinish, LossPaysNothingAndKeepsTheChallenge) {
    RaceFixture f(75);
    f.race->starttii();
    f.race->clock = 6 + 20;
    // The opponent must finish first, at 20 seconds, for the player's 21 to count as a loss.
    f.race->enemymaaliin();
    f.race->clock = 6 + 21;
    f.race->itsemaaliin();
    EXPECT_EQ(fd::keys::coins.get(*f.store), 1000);
    EXPECT_EQ(fd::keys::worldCode.get(*f.store), 75);
    EXPECT_EQ(f.text("restarttext"), "Restart");
    EXPECT_EQ(fd::keys::lossesAtEasiest.get(*f.store), 1);
    // Code 75 files its time under the quarter mile, whereas code 10 in the win test goes to the
    // eighth. A lost race still sets a record.
    EXPECT_FLOAT_EQ(fd::keys::bestTimeQuarter.get(*f.store), 21.0f) << "666 is beaten by the first quarter-mile finish";
    f.frames(1);
    EXPECT_EQ(f.rt.scene()->find("winner1"), nullptr);
}

TEST(DragFinish, OpponentAfterAWinMovesTheLadder) {
    RaceFixture f(30);
    f.race->starttii();
    f.race->clock = 6 + 15;
    // The player's time has to be in before the opponent's, because the ladder step compares the
    // two: 18.5 - 15 = 3.5.
    f.race->itsemaaliin();
    f.race->clock = 6 + 18.5f;  // the player was 3.5 s faster: a big win
    f.race->enemymaaliin();
    EXPECT_EQ(fd::keys::ladderWins2.get(*f.store), 1);
    EXPECT_EQ(f.text("enemytime1"), "18.5");
}

TEST(DragRecords, OnlineFinishCountsForTheMileAndMissingRecordsStay) {
    RaceFixture f(6969);
    fd::keys::bestTimeMile.set(*f.store, 0);  // missing mile record reads 0: treated as none
    // The fixture's own race was loaded while the record was still 666, so a new one is loaded
    // after the key is zeroed. From here on the test uses this local pointer, not f.race.
    f.load([](fd::Scene& s) { s.create("gamelogic").add<fd::DragRace>(); }, 5);
    auto* race = f.rt.scene()->find("gamelogic")->get<fd::DragRace>();
    EXPECT_EQ(race->bestMile, 666.0f);
    race->starttii();
    race->clock = 6 + 40;
    race->itsemaaliin();
    EXPECT_FLOAT_EQ(fd::keys::bestTimeMile.get(*f.store), 40.0f);
    EXPECT_EQ(fd::keys::worldCode.get(*f.store), 6969);
    // Only the flat 1500 is added to 1000; 50 per code would have paid 348450 more.
    EXPECT_EQ(fd::keys::coins.get(*f.store), 2500) << "no challenge money for the online code";
    EXPECT_FALSE(f.store->hasKey("maaunlocked6969")) << "and no challenge won or opened";
    EXPECT_FALSE(f.store->hasKey("maaunlockedd6970"));
}

// A game stopped after any write of a win keeps all of the win or none of
// it: the record, the next challenge and the prize go together.
TEST(DragFinish, WinStoppedAtAnyWriteIsWholeOrAbsent) {
    namespace fs = std::filesystem;
    // The path is fixed before the fork, so the child writes and the parent reads the same file.
    // The process id keeps parallel runs apart.
    const fs::path dir = fs::temp_directory_path() / ("fd_win_" + std::to_string(getpid()));
    const std::string path = (dir / "save.db").string();
    for (int stopAt = 1; stopAt <= 8; ++stopAt) {
        // Each round starts without a save, or a win kept from the previous round would hide a
        // partial one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t pid = fork();
        if (pid == 0) {
            std::string err;
            auto store = fd::Store::open(path, err);
            if (!store) _exit(3);
            // The fixture takes ownership of the store, so a plain pointer is kept for setting the
            // hook. It stays valid while f lives.
            fd::Store* raw = store.get();
            RaceFixture f(10, std::move(store));
            f.race->starttii();
            f.race->clock = 6 + 17.5f;
            int writes = 0;
            // Hooked in after the setup, so only the writes of the finish are counted.
            raw->setAfterWrite([&] {
                if (++writes == stopAt) _exit(0);
            });
            f.race->itsemaaliin();
            // Reached when the finish makes fewer than stopAt writes; the parent should then find
            // the whole win. _exit keeps the child from running the rest of the test program.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stop at " << stopAt;
        std::string err;
        auto s = fd::Store::open(path, err);
        ASSERT_TRUE(s) << err;
        // Either outcome is accepted at each stop. The world code decides which one it was, and
        // the other keys must agree with it.
        const bool won = fd::keys::worldCode.get(*s) == 11;
        EXPECT_EQ(fd::keys::challengeWon(10).get(*s), won ? 1 : 0) << "stop at " << stopAt;
        EXPECT_EQ(fd::keys::challengeOpen(11).get(*s), won ? 1 : 0) << "stop at " << stopAt;
        EXPECT_EQ(fd::keys::coins.get(*s) > 1000, won) << "stop at " << stopAt;
        EXPECT_EQ(fd::keys::bestTimeEighth.get(*s) == 17.5f, won) << "stop at " << stopAt;
    }
    fs::remove_all(dir);
}
