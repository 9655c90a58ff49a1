// The drag race session in a small scene: the countdown, the finishes, the
// prize, the records and the ladder.
#include <gtest/gtest.h>

#include "../engine/scene_fixture.hpp"
#include "modes/gamelogic.hpp"
#include "modes/restart.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace {

// Runs fd::gamelogic from the countdown to the finish and compares labels, lamps and stored values
// with fixed expectations. The fixture fills the store with plain string keys, builds the scene
// and fetches the component; tests then call starttii first and move mytimer by frames or by
// assignment. The finish calls itsemaaliin and enemymaaliin read that timer, with 6 as the start
// of the run, and their order decides who won.
struct RaceFixture : fdtest::SceneFixture {
    fd::gamelogic* gl = nullptr;

    // Store values go in ahead of load, since the component already holds its records when load
    // returns; the records test relies on this with besttime1.
    explicit RaceFixture(int worldCode) {
        store->setInt("maa", worldCode);
        store->setFloat("reaction", 6);
        // A placeholder far above the times used here, so that a first finish counts as a record.
        for (const char* k : {"besttime8", "besttime4", "besttime1"}) store->setFloat(k, 666);
        store->setInt("coins", 1000);
        load([](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            for (const char* name : {"current wheelie", "timeattacktext", "totalpoints", "wheeliepoints", "driftingpoints",
                                     "startpoints", "startpoints2", "mytime1", "mytime2", "mytime3", "enemytime1",
                                     "winner1", "winner2"})
                fd::uiLabel(s, canvas, name, {0, 0}, {100, 30}, "");
            fd::uiObject(s, canvas, "Tachometer", {0, 0}, {10, 10}).add<fd::UiImage>().color = {1, 0, 0, 1};
            // The countdown's three lamps are reached by their index under this parent, so the
            // order of creation matters. All are off at first.
            fd::Object& lights = s.create("dragvalo");
            for (int i = 0; i < 3; ++i) s.create("lamp", &lights).setActive(false);
            fd::Object& menu = fd::uiObject(s, canvas, "gamemenu", {9990, 0}, {10, 10});
            for (int i = 0; i < 2; ++i) fd::uiObject(s, menu, "menuchild", {0, 0}, {10, 10});
            fd::Object& rm = fd::uiObject(s, canvas, "restartmenu", {0, 0}, {10, 10});
            fd::uiLabel(s, rm, "restarttext", {0, 0}, {10, 10}, "");
            rm.add<fd::restart>();
            fd::Object& g = s.create("gamelogic");
            g.add<fd::AudioSource>("startsound1");
            g.add<fd::gamelogic>();
        });
        gl = rt.scene()->find("gamelogic")->get<fd::gamelogic>();
    }
    // The object must exist and have a UiText, as both pointers are followed unchecked.
    std::string text(const char* name) { return *rt.scene()->find(name)->get<fd::UiText>()->uiText(); }
    bool lamp(int i) { return rt.scene()->find("dragvalo")->child(static_cast<size_t>(i))->activeSelf(); }
    // Runs physics steps until the race clock passes `clock`.
    void runTo(float clock) {
        while (gl->mytimer < clock) rt.frame(0.02f);
    }
};

}  // namespace

TEST(DragCountdown, PromptsAndLampsOnTheRaceClock) {
    RaceFixture f(60);
    f.gl->starttii();
    EXPECT_EQ(f.gl->mytimer, -8.0f);
    // runTo returns on the first step at or past its target, so the prompt is read within about
    // 0.02 of -5.99.
    f.runTo(-5.99f);
    EXPECT_EQ(f.text("current wheelie"), "Hold Brake & Throttle\nto warm up tyre");
    f.runTo(-2.0f);
    EXPECT_EQ(f.text("current wheelie"), "");
    f.runTo(2.005f);
    EXPECT_EQ(f.text("current wheelie"), "Hold Clutch & tap Throttle\nto rev engine");
    EXPECT_TRUE(f.lamp(0));
    EXPECT_FALSE(f.lamp(1));
    // One lamp at a time: passing 4 puts out the first and lights the second. The extra 0.005
    // keeps a rounding error from ending the run a step early.
    f.runTo(4.005f);
    EXPECT_FALSE(f.lamp(0));
    EXPECT_TRUE(f.lamp(1));
    f.runTo(6.005f);
    EXPECT_EQ(f.text("current wheelie"), "Release Clutch!");
    EXPECT_TRUE(f.lamp(2));
    auto c = f.rt.scene()->find("Tachometer")->get<fd::UiImage>()->color;
    // Green was 0 in the scene as built, so this can only come from the countdown's change of
    // colour.
    EXPECT_EQ(c.g, 1.0f);
    f.runTo(6.5f);
    EXPECT_EQ(f.gl->liikkui, 1);
    // The time itself varies with the step, so just the unit at the end is compared.
    EXPECT_EQ(f.text("timeattacktext").substr(f.text("timeattacktext").size() - 3), " S.");
    f.runTo(8.005f);
    EXPECT_EQ(f.text("current wheelie"), "");
    EXPECT_FALSE(f.lamp(2));
}

TEST(DragFinish, WinPaysBonusPlusFiftyPerCodePlus1500AndShows800Less) {
    RaceFixture f(10);
    f.gl->starttii();
    f.gl->mytimer = 6 + 17.5f;
    // Set to 734.25, so that the 500 for the reaction makes 1234.25. With 50 * 10 for the code and
    // 1500 on top the prize is 3234.25: the coins go from 1000 to 4234, and the label reads 3234 -
    // 800 = 2434.
    f.gl->bonuspoints = 1234.25f - 500;  // the reaction line adds 500 below
    f.gl->myreaction = 0.2f;
    f.gl->itsemaaliin();
    EXPECT_EQ(f.store->getInt("coins"), 4234);
    EXPECT_EQ(f.text("totalpoints"), "Total: 2434");
    EXPECT_EQ(f.text("startpoints"), "Reaction bonus: 500");
    EXPECT_EQ(f.text("restarttext"), "Next race");
    // A win moves the current code on by one, marks 10 as won and opens 11 under a key spelled
    // with a double d.
    EXPECT_EQ(f.store->getInt("maa"), 11);
    EXPECT_EQ(f.store->getInt("maaunlocked10"), 1);
    EXPECT_EQ(f.store->getInt("maaunlockedd11"), 1);
    EXPECT_FLOAT_EQ(f.store->getFloat("besttime8"), 17.5f);
    EXPECT_EQ(f.rt.scene()->find("restartmenu")->get<fd::restart>()->voitti, 1);
    EXPECT_EQ(f.text("mytime3"), "0.2");
    // Lets a frame pass so that the removed label is really gone when it is looked up.
    f.frames(1);
    EXPECT_EQ(f.rt.scene()->find("winner2"), nullptr);
    EXPECT_NE(f.rt.scene()->find("winner1"), nullptr);
    EXPECT_EQ(f.rt.scene()->find("gamemenu")->localPosition(), fd::Vec3{});
}

TEST(DragFinish, LossPaysNothingAndKeepsTheChallenge) {
    RaceFixture f(75);
    f.gl->starttii();
    f.gl->mytimer = 6 + 20;
    // Finishing at 20 seconds, ahead of the player's 21, is what makes this race a loss.
    f.gl->enemymaaliin();
    f.gl->mytimer = 6 + 21;
    f.gl->itsemaaliin();
    EXPECT_EQ(f.store->getInt("coins"), 1000);
    EXPECT_EQ(f.store->getInt("maa"), 75);
    EXPECT_EQ(f.text("restarttext"), "Restart");
    EXPECT_EQ(f.store->getInt("haviot"), 1);
    // The record depends on the time alone, so it is stored although the race was lost; code 75
    // uses the quarter-mile key.
    EXPECT_FLOAT_EQ(f.store->getFloat("besttime4"), 21.0f) << "666 is beaten by the first quarter-mile finish";
    f.frames(1);
    EXPECT_EQ(f.rt.scene()->find("winner1"), nullptr);
}

TEST(DragFinish, OpponentAfterAWinMovesTheLadder) {
    RaceFixture f(30);
    f.gl->starttii();
    f.gl->mytimer = 6 + 15;
    f.gl->itsemaaliin();
    f.gl->mytimer = 6 + 18.5f;  // the player was 3.5 s faster: a big win
    // Comes after the player's finish at 15 seconds, so both times are known and the gap of 3.5
    // can be judged.
    f.gl->enemymaaliin();
    EXPECT_EQ(f.store->getInt("voitot2s"), 1);
    EXPECT_EQ(f.text("enemytime1"), "18.5");
}

TEST(DragRecords, OnlineFinishCountsForTheMileAndMissingRecordsStay) {
    RaceFixture f(6969);
    f.store->setFloat("besttime1", 0);  // missing mile record reads 0: treated as none
    // Loads another component after the key was zeroed, because the one in the fixture read 666.
    // The scene built here adds only the component, without labels or lamps.
    f.load([](fd::Scene& s) { s.create("gamelogic").add<fd::gamelogic>(); }, 5);
    auto* gl = f.rt.scene()->find("gamelogic")->get<fd::gamelogic>();
    EXPECT_EQ(gl->besttime1, 666.0f);
    gl->starttii();
    gl->mytimer = 6 + 40;
    gl->itsemaaliin();
    EXPECT_FLOAT_EQ(f.store->getFloat("besttime1"), 40.0f);
    EXPECT_EQ(f.store->getInt("maa"), 6969);
    // 1000 + 1500, with nothing added for the code itself.
    EXPECT_EQ(f.store->getInt("coins"), 2500) << "no challenge money for the online code";
}
