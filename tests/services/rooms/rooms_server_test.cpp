// The rooms server with real ENet clients on the loopback: rooms, the
// master client, property ownership, lost seats and their time-to-live,
// the countdown, networked objects, and clients that misbehave.
#include <gtest/gtest.h>

#include "rooms_fixture.hpp"

using namespace fd::rooms;
using fdtest::GamePlayer;
using fdtest::RawPeer;

namespace {

class Rooms : public fdtest::RoomsServerTest {
protected:
    void SetUp() override { startServer(); }
};

// Null means that this client does not know the actor, which is normal while a join is still under
// way, so conditions given to pump() test for it first. Fetch the player again after each pump,
// since polling may change the list.
const fd::RoomPlayer* playerOf(fd::RoomsClient& c, int actor) {
    for (const auto& p : c.players())
        if (p.actor == actor) return &p;
    return nullptr;
}

}  // namespace

TEST_F(Rooms, TheCreatorIsMasterAndARandomJoinFindsTheOpenRoom) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    EXPECT_TRUE((*ada)->isMasterClient());
    EXPECT_FALSE((*bo)->isMasterClient());
    EXPECT_EQ((*bo)->roomName(), "Ada's room");
    // Actor numbers follow the order of entering the room: its creator is 1 and the next player 2.
    // The names in the callbacks, such as "entered 2", rest on this.
    EXPECT_EQ((*ada)->localActor(), 1);
    EXPECT_EQ((*bo)->localActor(), 2);
    EXPECT_TRUE(ada->heard.has("entered 2"));
    ASSERT_NE(playerOf(**bo, 1), nullptr);
    EXPECT_EQ(playerOf(**bo, 1)->nickname, "Ada");
}

TEST_F(Rooms, ARandomJoinFailsWhenNoRoomTakesAnotherPlayer) {
    struct Case {
        const char* what;
        std::function<void(GamePlayer&)> before;
    };
    const std::vector<Case> cases = {
        {"no room at all", [](GamePlayer&) {}},
        {"the room is closed", [](GamePlayer& host) { host->setRoomOpen(false); }},
        {"the room is hidden", [](GamePlayer& host) { host->setRoomVisible(false); }},
    };
    for (const Case& c : cases) {
        auto host = join("Host");
        // Both sides are C strings, so one is made a std::string to compare the text and not the
        // addresses.
        if (std::string(c.what) != "no room at all") {
            (*host)->createRoom("r", {2, 0});
            ASSERT_TRUE(pump([&] { return (*host)->inRoom(); }));
            c.before(*host);
            // The result is not checked: this only gives the flag up to half a second to show at
            // the host before the late player asks. The verdict comes from "joinfailed" below.
            pump([&] { return !(*host)->roomOpen() || !(*host)->roomVisible(); }, 500);
        }
        auto late = join("Late");
        (*late)->joinRandomRoom();
        EXPECT_TRUE(pump([&] { return late->heard.has("joinfailed"); })) << c.what;
        EXPECT_FALSE((*late)->inRoom()) << c.what;
        // Both players are destroyed at the end of this round, and the next round's pump would
        // otherwise poll clients that are gone.
        forget(host.get());
        forget(late.get());
    }
}

TEST_F(Rooms, AFullRoomTakesNoMore) {
    // pairUp() takes both seats of the only room, so C's request finds a room that is open and
    // visible but full.
    auto a = join("A"), b = join("B"), c = join("C");
    pairUp(*a, *b);
    (*c)->joinRandomRoom();
    EXPECT_TRUE(pump([&] { return c->heard.has("joinfailed"); }));
}

TEST_F(Rooms, TheMasterPassesToTheNextPlayerWhenTheMasterLeaves) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    (*ada)->leaveRoom();
    // Both facts stand in one condition because they may reach Bo in different rounds. He becomes
    // master as actor 2, since numbers are not dealt out again when someone leaves.
    ASSERT_TRUE(pump([&] { return bo->heard.has("left 1") && (*bo)->isMasterClient(); }));
    EXPECT_TRUE(bo->heard.has("master 2"));
    EXPECT_EQ((*bo)->playerCount(), 1);
}

TEST_F(Rooms, PropertiesScoresAndNicknamesReachEveryPlayer) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    (*bo)->setProperty("IsPlayerReady", true);
    (*bo)->setProperty("PlayerLives", int32_t{3});
    (*bo)->setScore(-10250);
    (*bo)->setNickname("Bo: 10.25S.");
    // The wait covers the three values set last. IsPlayerReady was set before them, so it is
    // checked afterwards without a wait of its own.
    ASSERT_TRUE(pump([&] {
        const auto* p = playerOf(**ada, 2);
        return p && p->nickname == "Bo: 10.25S." && p->score == -10250 && p->number("PlayerLives") == 3;
    }));
    EXPECT_TRUE(playerOf(**ada, 2)->flag("IsPlayerReady"));
    EXPECT_TRUE(ada->heard.has("changed 2 IsPlayerReady"));
    EXPECT_TRUE(ada->heard.has("changed 2 score"));
    // The setter hears its own change too, once the server has taken it.
    EXPECT_TRUE(bo->heard.has("changed 2 PlayerLives"));
}

TEST_F(Rooms, WhatAPlayerSetsGoesOutAtOnceNotAtItsNextPoll) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    // Bo's client is not polled again: what it sets must already be sent.
    forget(bo.get());
    (*bo)->setProperty("PlayerLives", int32_t{2});
    (*bo)->setScore(-9000);
    EXPECT_TRUE(pump([&] {
        const auto* p = playerOf(**ada, 2);
        return p && p->number("PlayerLives") == 2 && p->score == -9000;
    }));
}

TEST_F(Rooms, AClientCannotSetAnotherPlayersPropertyOrScoreNorActAsMaster) {
    auto ada = join("Ada");
    (*ada)->createRoom("r", {2, 0});
    ASSERT_TRUE(pump([&] { return (*ada)->inRoom(); }));
    (*ada)->setProperty("IsPlayerReady", false);
    // The property must be there with the value false before the cheat begins. Otherwise the check
    // at the end could not tell a refused change from a property that never arrived.
    ASSERT_TRUE(pump([&] { return playerOf(**ada, 1) && playerOf(**ada, 1)->property("IsPlayerReady"); }));
    // A game client holds back what it may not send, so only a raw peer can put these requests to
    // the server.
    auto cheat = raw();
    cheat->send(textMessage(Type::Hello, "Cheat"));
    cheat->send(message(Type::JoinRandom));
    ASSERT_TRUE(pump([&] { return cheat->heard(Type::Joined); }));
    Message prop = message(Type::SetProperty);
    // Ada made the room and is actor 1; the cheat came second, so this names a player other than
    // the sender.
    prop.actor = 1;
    prop.key = "IsPlayerReady";
    prop.value = true;
    cheat->send(prop);
    Message score = message(Type::SetScore);
    score.actor = 1;
    score.a = -1;
    cheat->send(score);
    // Nor may a player who is not the master start the countdown.
    Message countdown = message(Type::StartCountdown);
    countdown.a = 100;
    cheat->send(countdown);
    // One refusal is due for each of the three requests: the property, the score and the
    // countdown. Once all three are in, the server has judged everything, and the checks below
    // that nothing changed are not made too early.
    ASSERT_TRUE(pump([&] {
        int refusals = 0;
        for (const auto& m : cheat->received) refusals += m.type == Type::Refused;
        return refusals == 3;
    }));
    EXPECT_FALSE(ada->heard.has("countdown"));
    EXPECT_FALSE(playerOf(**ada, 1)->flag("IsPlayerReady"));
    EXPECT_EQ(playerOf(**ada, 1)->score, 0);
    EXPECT_FALSE(cheat->disconnected) << "a refused request does not drop the client";
}

TEST_F(Rooms, OnlyTheMasterLoadsScenesFlagsTheRoomAndStartsTheCountdown) {
    auto ada = join("Ada"), bo = join("Bo");
    // Each player has a runtime of its own, so the scene is registered in both and each must
    // follow the master's choice of scene.
    for (auto* p : {ada.get(), bo.get()}) {
        p->rt->registerScene(3, "touchonline", [](fd::Scene&) {});
        (*p)->setAutomaticSceneSync(true);
    }
    pairUp(*ada, *bo);
    // The game's client does not even send what only the master may; a
    // raw one in the room is refused by the server.
    (*bo)->startCountdown(0.1f);
    (*bo)->loadSceneForAll("touchonline");
    // The condition never holds, so this serves everyone for the full 100 ms and gives anything
    // unwanted time to arrive.
    pump([] { return false; }, 100);
    EXPECT_FALSE(bo->heard.has("countdown"));
    EXPECT_EQ(bo->rt->scene(), nullptr);

    (*ada)->setRoomOpen(false);
    (*ada)->loadSceneForAll("touchonline");
    (*ada)->startCountdown(0.2f);
    // The countdown was asked for last and runs for 0.2 s, so by the time both have heard it end,
    // the closed room and the scene have had time to reach them.
    ASSERT_TRUE(pump([&] { return ada->heard.has("countdown") && bo->heard.has("countdown"); }));
    for (auto* p : {ada.get(), bo.get()}) {
        ASSERT_NE(p->rt->scene(), nullptr);
        EXPECT_EQ(p->rt->scene()->name(), "touchonline");
        EXPECT_FALSE((*p)->roomOpen());
        EXPECT_TRUE((*p)->roomVisible());
    }
}

TEST_F(Rooms, TheCountdownEndsForBothPlayersAtTheSameMoment) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    using Clock = std::chrono::steady_clock;
    // A default time point stands for "not heard yet". It is replaced once, so later rounds do not
    // move the moment that was noted.
    Clock::time_point adaEnd{}, boEnd{};
    const auto started = Clock::now();
    (*ada)->startCountdown(0.3f);
    // The moments are taken once a round, after everyone was polled, so they are only as fine as
    // one round of pump(). The 20 ms allowed below leaves room for that.
    ASSERT_TRUE(pump([&] {
        if (adaEnd == Clock::time_point{} && ada->heard.has("countdown")) adaEnd = Clock::now();
        if (boEnd == Clock::time_point{} && bo->heard.has("countdown")) boEnd = Clock::now();
        return adaEnd != Clock::time_point{} && boEnd != Clock::time_point{};
    }));
    // Both on the loopback: the same millisecond or two, and not before the
    // stamped end.
    using Ms = std::chrono::duration<double, std::milli>;
    EXPECT_LT(std::abs(Ms(adaEnd - boEnd).count()), 20.0);
    // The countdown runs for 300 ms; the check asks for 250 and so leaves 50 ms of slack.
    EXPECT_GE(Ms(adaEnd - started).count(), 250.0);
}

TEST_F(Rooms, NetworkedObjectsReachTheOthersAndGoWithTheirOwner) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    const int id = (*ada)->spawn("mopo3", {300, 0.3f, 2}, fd::Quat::euler(0, 90, 0));
    // Ids are the owner's actor number times 1000 plus a count: Ada's first object is 1 * 1000 + 1
    // = 1001, and Bo's first is 2001 in the next test. spawn() returns the id at once, before the
    // server has been polled.
    EXPECT_EQ(id, 1001);
    ASSERT_TRUE(pump([&] { return bo->heard.has("spawned 1001 mopo3"); }));
    fd::NetState s;
    s.position = {310, 0.3f, 2};
    s.velocity = {20, 0, 0};
    s.time = 3.5f;
    (*ada)->sendState(id, s);
    // The object was spawned at x = 300, so 310 can only come from the state Ada sent.
    ASSERT_TRUE(pump([&] { return bo->heard.lastState.state.position.x == 310; }));
    EXPECT_EQ(bo->heard.lastState.id, 1001);
    EXPECT_FALSE(ada->heard.has("spawned 1001 mopo3")) << "the owner made it itself";
    // Bo cannot move Ada's moped.
    (*bo)->sendState(id, fd::NetState{});
    pump([] { return false; }, 100);
    EXPECT_EQ(bo->heard.lastState.state.position.x, 310);
    (*ada)->leaveRoom();
    EXPECT_TRUE(pump([&] { return bo->heard.has("removed 1001"); }));
}

TEST_F(Rooms, RemovingOwnObjectsLeavesTheOthersObjects) {
    auto ada = join("Ada"), bo = join("Bo");
    pairUp(*ada, *bo);
    (*ada)->spawn("mopo1", {}, {});
    (*bo)->spawn("mopo2", {}, {});
    // Each side must know the other's object before the removal. Without this wait, the check that
    // 2001 was not removed would also pass if it had never arrived.
    ASSERT_TRUE(pump([&] { return bo->heard.has("spawned 1001 mopo1") && ada->heard.has("spawned 2001 mopo2"); }));
    (*ada)->removeOwnObjects();
    ASSERT_TRUE(pump([&] { return bo->heard.has("removed 1001"); }));
    EXPECT_FALSE(ada->heard.has("removed 2001"));
}

// ---- lost connections and the time-to-live -------------------------------

class LostSeats : public fdtest::RoomsServerTest {
protected:
    // The short timeout keeps a silent loss well within the 3000 ms that pump() waits by default.
    // A client that says goodbye does not depend on it.
    void SetUp() override {
        ServerSettings s;
        s.peerTimeoutMs = 200;  // a silent connection counts as lost quickly
        startServer(s);
    }
    // Ada's game ends: its client says goodbye to the server.
    void loseAda(std::unique_ptr<GamePlayer>& ada) {
        // The pointer leaves the pump's list before the client is destroyed, or the next round
        // would poll freed memory.
        forget(ada.get());
        ada.reset();
    }
};

TEST_F(LostSeats, APlayerWhoComesBackWithinTheTimeToLiveKeepsTheSeat) {
    auto ada = join("Ada"), bo = join("Bo");
    // The seat is kept for 5000 ms, longer than the 3000 ms pump() waits for the return, so it
    // cannot lapse while the test is still waiting.
    pairUp(*ada, *bo, 5000);
    (*ada)->setProperty("PlayerLives", int32_t{3});
    // Once Bo sees the value, the server has it too. Only then can its survival say anything about
    // the kept seat.
    ASSERT_TRUE(pump([&] { return playerOf(**bo, 1) && playerOf(**bo, 1)->number("PlayerLives") == 3; }));
    // The connection drops without a word; the game connects again.
    (*ada)->reconnectAndRejoin();
    ASSERT_TRUE(pump([&] { return (*ada)->inRoom(); }));
    // The same number shows that she took up her old seat. Her lives, set before the drop, come
    // back with it.
    EXPECT_EQ((*ada)->localActor(), 1);
    EXPECT_TRUE((*ada)->isMasterClient());
    EXPECT_EQ((*ada)->localPlayer()->number("PlayerLives"), 3);
    EXPECT_EQ((*bo)->playerCount(), 2);
    // Heard lines are never cleared, so this covers the whole time from the drop to the return.
    EXPECT_FALSE(bo->heard.has("left 1"));
}

TEST_F(LostSeats, ALostSeatIsKeptForTheTimeToLiveAndThenGoes) {
    // Ada's game crashes (its connection goes silent) or ends (it says
    // goodbye); either way her seat waits for her.
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "a crashed game" : "a game that ended");
        // The room of the round before has gone with its last seat.
        ASSERT_TRUE(pump([&] { return server.roomCount() == 0; }));
        // Both are declared outside the branches because Ada must stay connected until Bo is in
        // the room.
        std::unique_ptr<RawPeer> crashed;
        std::unique_ptr<GamePlayer> ended;
        if (silent) {
            // Only a raw peer can vanish without a word, as its destructor resets the connection.
            // It sends by hand what createRoom() with {2, 300} asks for in the other round: two
            // seats, kept for 300 ms.
            crashed = raw();
            crashed->send(textMessage(Type::Hello, "Ada"));
            Message create = textMessage(Type::CreateRoom, "Ada's room");
            create.a = 2;
            create.b = 300;
            crashed->send(create);
            ASSERT_TRUE(pump([&] { return crashed->heard(Type::Joined); }));
        } else {
            ended = join("Ada");
            (*ended)->createRoom("Ada's room", {2, 300});
            ASSERT_TRUE(pump([&] { return (*ended)->inRoom(); }));
        }
        auto bo = join("Bo");
        (*bo)->joinRandomRoom();
        ASSERT_TRUE(pump([&] { return (*bo)->inRoom() && (*bo)->playerCount() == 2; }));
        if (silent) {
            // Destroying the peer sends nothing, so the server finds out through the 200 ms
            // timeout, and only then does the time-to-live begin.
            std::erase(raws, crashed.get());
            crashed.reset();
        } else {
            loseAda(ended);
        }
        // First the seat stays, its player inactive, and the master passes on.
        ASSERT_TRUE(pump([&] { return playerOf(**bo, 1) && !playerOf(**bo, 1)->active; }));
        // No pump comes between the wait and these checks, so the 300 ms cannot run out at the
        // server in the meantime.
        EXPECT_TRUE((*bo)->isMasterClient());
        // A kept seat still counts as a player. The number falls from 2 to 1 only with "left 1".
        EXPECT_EQ((*bo)->playerCount(), 2);
        // Then the time-to-live runs out.
        EXPECT_TRUE(pump([&] { return bo->heard.has("left 1"); }));
        EXPECT_EQ((*bo)->playerCount(), 1);
        // Bo goes at the end of this round, and his own seat is then kept for 300 ms as well. That
        // is why the next round first waits until no room is left.
        forget(bo.get());
    }
}

TEST_F(LostSeats, WithoutATimeToLiveALostPlayerLeavesAtOnce) {
    auto ada = join("Ada"), bo = join("Bo");
    // Zero means that no seat is kept: the loss is a departure at once, with no inactive spell
    // before "left 1".
    pairUp(*ada, *bo, 0);
    loseAda(ada);
    ASSERT_TRUE(pump([&] { return bo->heard.has("left 1"); }));
    EXPECT_TRUE((*bo)->isMasterClient());
}

// ---- clients that misbehave -------------------------------------------------

TEST_F(Rooms, ABadMessageDropsThatClientAndTheServerServesOn) {
    struct Case {
        const char* what;
        std::function<void(RawPeer&)> send;
    };
    // Each case runs on a connection of its own, because the server is expected to end it.
    const std::vector<Case> cases = {
        {"bytes that are no message", [](RawPeer& r) { r.sendBytes({kProtocolVersion, 7, 1}); }},
        {"another protocol version", [](RawPeer& r) { r.sendBytes({99, static_cast<uint8_t>(Type::Ping), 0, 0, 0, 0}); }},
        {"an oversized message",
         [](RawPeer& r) {
             std::vector<uint8_t> big(3000, 0);
             big[0] = kProtocolVersion;
             big[1] = static_cast<uint8_t>(Type::Ping);
             r.sendBytes(big);
         }},
        {"a server's message", [](RawPeer& r) { r.send(message(Type::LeftRoom)); }},
        {"a room's message before hello", [](RawPeer& r) { r.send(message(Type::JoinRandom)); }},
        {"a second hello",
         [](RawPeer& r) {
             // The first hello is in order and only the second breaks the rule. The cases below
             // also say hello first, so that the message under test is the one that gets the
             // client dropped.
             r.send(textMessage(Type::Hello, "a"));
             r.send(textMessage(Type::Hello, "b"));
         }},
        {"a room's message outside a room",
         [](RawPeer& r) {
             r.send(textMessage(Type::Hello, "a"));
             r.send(textMessage(Type::LoadScene, "touchonline"));
         }},
        {"a room for nine",
         [](RawPeer& r) {
             r.send(textMessage(Type::Hello, "a"));
             Message m = textMessage(Type::CreateRoom, "r");
             m.a = 9;
             r.send(m);
         }},
    };
    // The bystander is in a room before the trouble starts, so the last checks show that the
    // server kept both the connection and the room through every drop.
    auto bystander = join("Bystander");
    (*bystander)->createRoom("stays", {2, 0});
    ASSERT_TRUE(pump([&] { return (*bystander)->inRoom(); }));
    for (const Case& c : cases) {
        auto r = raw();
        c.send(*r);
        EXPECT_TRUE(pump([&] { return r->disconnected; })) << c.what;
        // The raw peer is destroyed at the end of this round, so its pointer must leave the list
        // before the next pump.
        std::erase(raws, r.get());
    }
    // Exactly one drop is counted for each case. A higher number would mean that another client,
    // such as the bystander, was dropped too.
    EXPECT_EQ(server.counters().dropped, static_cast<long long>(cases.size()));
    (*bystander)->setScore(5);
    EXPECT_TRUE(pump([&] { return (*bystander)->localPlayer() && (*bystander)->localPlayer()->score == 5; }));
    EXPECT_TRUE((*bystander)->inRoom());
}

TEST_F(Rooms, AFloodIsThrottledAndAClientThatKeepsOnIsDropped) {
    // SetUp() has already started a server with the default limits. It is stopped and started
    // again before anyone joins, and startServer() renews the address the players use.
    server.stop();
    ServerSettings s;
    s.messagesPerSecond = 50;
    s.burst = 20;
    s.throttledBeforeDrop = 100;
    startServer(s);
    auto calm = join("Calm");
    auto r = raw();
    r->send(textMessage(Type::Hello, "Flood"));
    // The loop polls by hand because pump() sleeps a millisecond each round, which would slow the
    // flood down. It ends early once the server has dropped the peer, as nothing may be sent on it
    // after that.
    for (int i = 0; i < 400 && !r->disconnected; ++i) {
        Message ping = message(Type::Ping);
        ping.a = i;
        r->send(ping);
        r->poll();
        server.poll(0);
    }
    EXPECT_TRUE(pump([&] { return r->disconnected; }));
    EXPECT_GT(server.counters().throttled, 0);
    // Even if the loop took a whole second, a burst of 20 and 50 messages a second would let only
    // about 70 pings through, well below the 100 allowed here.
    int pongs = 0;
    for (const auto& m : r->received) pongs += m.type == Type::Pong;
    EXPECT_LT(pongs, 100) << "a flood is not answered in full";
    (*calm)->createRoom("calm", {2, 0});
    // Calm was not polled at all during the flood, yet its request is still answered: one client's
    // flood does not use up what another may send.
    EXPECT_TRUE(pump([&] { return (*calm)->inRoom(); }));
}
