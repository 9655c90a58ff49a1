// The online race's own rules and scenes in one process: the paid entry,
// the finish's score and nickname, the end check that tells the players
// apart by their number in the room, and a race scene on a real rooms
// server (in this process) that ends with a worn-out moped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "content/game_content.hpp"
#include "engine/scene.hpp"
#include "online/lobby.hpp"
#include "online/online_entry.hpp"
#include "online/online_race.hpp"
#include "online/remote_moped.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/services/rooms/rooms_fixture.hpp"

namespace {

using fd::RoomPlayer;

RoomPlayer player(int actor, const std::string& name, int score) {
    RoomPlayer p;
    p.actor = actor;
    p.nickname = name;
    p.score = score;
    return p;
}

}  // namespace

TEST(OnlineEntry, ThePaidEntryTakesTheFeeOrOpensTheCoinShop) {
    struct Case {
        int coins;
        bool enters;
        int left;
    };
    for (const Case& c : {Case{10000, true, 0}, Case{25000, true, 15000}, Case{9999, false, 9999}, Case{0, false, 0}}) {
        fdtest::SceneFixture fx;
        fx.rt.registerScene(fd::scenes::kOnlineLobby, "lobby", [](fd::Scene& s) { s.create("lobbyroot"); });
        fd::keys::coins.set(*fx.store, c.coins);
        fd::keys::worldCode.set(*fx.store, 5);
        fd::Scene& s = fx.load([](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            fd::uiPanel(s, canvas, fd::names::kCoinShop, {0, 0}, {100, 100}).setLocalPosition({9990, 0, 0});
            s.create(fd::names::kOnlineEntry).add<fd::OnlineEntry>();
        });
        fx.frames(1);
        // As the runner's click does: the load waits for the frame's end.
        fx.rt.setInputPhase(true);
        s.find(fd::names::kOnlineEntry)->sendMessage("gotonline");
        fx.rt.setInputPhase(false);
        fx.frames(1);
        EXPECT_EQ(fd::keys::coins.get(*fx.store), c.left) << c.coins;
        ASSERT_NE(fx.rt.scene(), nullptr);
        if (c.enters) {
            EXPECT_EQ(fx.rt.scene()->index(), fd::scenes::kOnlineLobby) << c.coins;
            EXPECT_EQ(fd::keys::worldCode.get(*fx.store), fd::worlds::kOnline);
        } else {
            EXPECT_EQ(fx.rt.scene()->index(), 0) << c.coins;
            EXPECT_EQ(fd::keys::worldCode.get(*fx.store), 5) << "nothing is paid and nothing changes";
            EXPECT_EQ(fx.rt.scene()->find(fd::names::kCoinShop)->localPosition().x, 0) << c.coins;
        }
    }
}

TEST(OnlineFinish, TheFinishTimeBecomesTheScoreAndTheNickname) {
    struct Case {
        const char* timer;  // the race clock at the line, as written with two decimals
        int score;
        const char* nickname;
    };
    for (const Case& c : {Case{"16.25", -10250, "Ada: 10.25S."}, Case{"20.50", -14500, "Ada: 14.5S."},
                          Case{"15.99", -9990, "Ada: 9.99S."}, Case{"19.07", -13070, "Ada: 13.07S."},
                          Case{"16.64", -10640, "Ada: 10.64S."}}) {
        // The moped's own finish time: the clock read back, less the 6 s before green.
        const float seconds = std::strtof(c.timer, nullptr) - 6;
        EXPECT_EQ(fd::finishScore(seconds * 1000), c.score) << c.timer;
        EXPECT_EQ(fd::finishNickname("Ada", seconds), c.nickname) << c.timer;
    }
}

TEST(OnlineEndCheck, ThePlayersAreToldApartByTheirNumberNotTheirName) {
    struct Case {
        const char* what;
        std::vector<RoomPlayer> players;
        int local;
        bool won;
        int opponentScore;
    };
    const std::vector<Case> cases = {
        {"the faster wins", {player(1, "Ada: 10.25S.", -10250), player(2, "Bo: 12.5S.", -12500)}, 1, true, -12500},
        {"the slower loses", {player(1, "Ada: 10.25S.", -10250), player(2, "Bo: 12.5S.", -12500)}, 2, false, -10250},
        // "Bo" is in "Bob": by the name both would win and both be paid.
        {"a name inside another's, the slower", {player(1, "Bo", -12000), player(2, "Bob", -11000)}, 1, false, -11000},
        {"a name inside another's, the faster", {player(1, "Bo", -12000), player(2, "Bob", -11000)}, 2, true, -12000},
        {"the same name, the slower", {player(1, "Driver", -13000), player(2, "Driver", -11000)}, 1, false, -11000},
        {"the same name, the faster", {player(1, "Driver", -13000), player(2, "Driver", -11000)}, 2, true, -13000},
        {"an opponent who has not finished", {player(1, "Ada", -15000), player(2, "Bo", 0)}, 1, true,
         fd::EndCheck::kNotFinished},
        {"an opponent who has left", {player(1, "Ada", -15000)}, 1, true, fd::EndCheck::kNotFinished},
        {"an own ride not finished", {player(1, "Ada", 0), player(2, "Bo", -15000)}, 1, false, -15000},
    };
    for (const Case& c : cases) {
        const fd::EndCheck r = fd::checkEnd(c.players, c.local);
        EXPECT_EQ(r.won, c.won) << c.what;
        EXPECT_EQ(r.opponentScore, c.opponentScore) << c.what;
    }
}

TEST(OnlineResult, TheResultTextCountsDownInWholeSeconds) {
    EXPECT_EQ(fd::resultText("Opponent", 9.6f), "Opponent won  \n\nReturning to login screen in 10 seconds.");
    EXPECT_EQ(fd::resultText("Ada: 10.25S.", 2.4f), "Ada: 10.25S. won  \n\nReturning to login screen in 2 seconds.");
    EXPECT_EQ(fd::resultText("Opponent", 0.3f), "Opponent won  \n\nReturning to login screen in  seconds.");
}

TEST(RemoteMopedStates, PlaybackInterpolatesBehindTheNewestStateAndCarriesOn) {
    fd::StateBuffer b;
    auto at = [](float t, float x) {
        fd::NetState s;
        s.time = t;
        s.position = {x, 0, 0};
        s.velocity = {20, 0, 0};
        return s;
    };
    // The states come every 0.05 s; playback runs 0.1 s behind the first.
    b.push(at(1.0f, 0));
    EXPECT_NEAR(b.advance(0.05f).position.x, 0, 1e-4);
    b.push(at(1.05f, 1));
    EXPECT_NEAR(b.advance(0.05f).position.x, 0, 1e-4);
    b.push(at(1.10f, 2));
    // Halfway between the states of 1.0 and 1.05.
    EXPECT_NEAR(b.advance(0.025f).position.x, 0.5f, 1e-3);
    // A late datagram older than the newest is left out.
    b.push(at(1.02f, 99));
    EXPECT_NEAR(b.advance(0.025f).position.x, 1.0f, 1e-3);
    // Past the newest state the velocity carries it on, for a while.
    EXPECT_NEAR(b.advance(0.1f).position.x, 2 + 20 * 0.05f, 1e-3);
    EXPECT_LT(b.advance(5).position.x, 2 + 20 * fd::StateBuffer::kCatchUp + 1e-3);
}

// ---- a race scene on a real rooms server ---------------------------------------

namespace {

class OnlineRaceScene : public fdtest::RoomsServerTest {
protected:
    fdtest::SceneFixture fx;
    std::unique_ptr<fd::RoomsAttachment> attachment;

    void SetUp() override {
        startServer();
        fd::registerGameContent(fx.rt);
        fd::RoomsConfig config;
        config.address = address;
        attachment = std::make_unique<fd::RoomsAttachment>(fx.rt, fd::createEnetRoomsClient(fx.rt, config));
        fd::Store& st = *fx.store;
        fd::keys::playerName.set(st, "Ada");
        fd::keys::mopedInUse.set(st, 1);
        fd::keys::worldCode.set(st, fd::worlds::kOnline);
        for (int slot = 0; slot < 7; ++slot) fd::keys::partCondition(slot).set(st, 100);
        // A quick moped on the automatic gearbox.
        fd::keys::speedFigure.set(st, 110);
        fd::keys::accelerationFigure.set(st, 110);
        fd::keys::wheelieFigure.set(st, 35);
        fd::keys::gripFigure.set(st, 100);
        fd::keys::durabilityFigure.set(st, 100);
        fd::keys::rideGears.set(st, 1);
    }
    fd::RoomsClient& client() { return attachment->client(); }
    // Frames of the game, the server served between them, until `done`
    // holds or `seconds` of the wall clock have gone (the countdown keeps
    // the wall clock's time).
    bool play(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            server.poll(0);
            fd::pollRooms(fx.rt);
            fx.rt.frame(1.0f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // Ada alone in a room, the race scene loaded; at the countdown's end her
    // moped comes, and she holds the throttle to the finish.
    void rideToTheFinish() {
        enterRace();
        fd::Scene* race = fx.rt.scene();
        ASSERT_EQ(race->name(), fd::scenes::kOnlineRaceName);
        ASSERT_NE(race->find(fd::names::kSpawnPlace2), nullptr);
        ASSERT_TRUE(play([&] { return race->find(fd::names::kPlayerMoped) != nullptr; }));
        fx.rt.controls().press("throttle");
        manager = race->find(fd::names::kOnlineRace)->get<fd::OnlineRaceManager>();
        ASSERT_TRUE(play([&] { return manager->resultRunning(); }, 30));
    }
    fd::OnlineRaceManager* manager = nullptr;
    void enterRace() {
        client().setNickname("Ada");
        client().connect();
        ASSERT_TRUE(pump([&] {
            fd::pollRooms(fx.rt);
            return client().connected();
        }));
        client().createRoom("Ada's room", {2, 10000});
        ASSERT_TRUE(pump([&] {
            fd::pollRooms(fx.rt);
            return client().inRoom();
        }));
        fx.rt.loadScene(fd::scenes::kOnlineRace);
    }
    std::string allTexts() {
        std::string out;
        fx.rt.scene()->forEachObject([&](fd::Object& o) {
            if (auto* t = o.get<fd::UiText>()) out += t->text + "|";
        });
        return out;
    }
};

}  // namespace

TEST_F(OnlineRaceScene, AMopedWornToNothingGoesToTheGarageWithTheBrokenText) {
    // One more ride takes the tyres (5 a ride at stage 0) to 0.
    fd::keys::partCondition(2).set(*fx.store, 5);
    rideToTheFinish();
    // Alone in the room: nobody else finished, so she wins.
    EXPECT_EQ(manager->voitti, 1);
    EXPECT_LT(manager->aika1, 0);
    EXPECT_EQ(manager->aika1, fd::finishScore(manager->omaaika));
    EXPECT_EQ(fd::keys::coins.get(*fx.store), 10000);
    EXPECT_EQ(fd::keys::onlineWins.get(*fx.store), 1);
    // Ten seconds of result, then the wear, the broken text and the garage.
    ASSERT_TRUE(play([&] { return allTexts().find("Bike is broken\nLoading garage...") != std::string::npos; }));
    EXPECT_EQ(fd::keys::partCondition(2).get(*fx.store), 0);
    EXPECT_FALSE(client().connected());
    ASSERT_TRUE(play([&] { return fx.rt.scene()->index() == fd::scenes::kGarage; }));
    EXPECT_EQ(fd::keys::coins.get(*fx.store), 10000) << "the win is paid once";
}

TEST_F(OnlineRaceScene, TheEndOfTheResultLeavesTheRoomAndTheLobbyLoads) {
    rideToTheFinish();
    const std::string nickname = client().nickname();
    EXPECT_EQ(nickname.rfind("Ada: ", 0), 0u) << nickname;
    ASSERT_TRUE(play([&] { return fx.rt.scene()->index() == fd::scenes::kOnlineLobby; }));
    EXPECT_EQ(fd::keys::partCondition(2).get(*fx.store), 95);
    // The lobby logs in again under the plain name.
    EXPECT_TRUE(play([&] { return client().connected(); }));
    EXPECT_EQ(client().nickname(), "Ada");
}
