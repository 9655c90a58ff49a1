// Two rooms servers sharing one lobby directory in Redis: a throwaway
// redis-server on a free loopback port, started and stopped by the test.
// A player who asks the second server for a random room is sent to the
// room the first one holds, and meets its player there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "rooms_fixture.hpp"
#include "services/rooms/redis_directory.hpp"
#include "tests/platform/free_port.hpp"

namespace {

constexpr const char* kRedis = "/usr/bin/redis-server";

class SharedLobby : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRedis)) GTEST_SKIP() << "no redis-server (scripts/setup.sh installs it)";
        redisPort = fdtest::freeLoopbackPort();
        redisAddress = "127.0.0.1:" + std::to_string(redisPort);
        startRedis();
        std::string error;
        for (int i = 0; i < 300 && !first; ++i) {
            first = fd::rooms::connectRedisDirectory(redisAddress, error);
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(first) << error;
        second = fd::rooms::connectRedisDirectory(redisAddress, error);
        ASSERT_TRUE(second) << error;
    }
    void TearDown() override {
        servers[0].stop();
        servers[1].stop();
        stopRedis();
    }
    // A throwaway redis-server on the test's port, keeping nothing on disk.
    void startRedis() {
        redis = fork();
        if (redis == 0) {
            const std::string p = std::to_string(redisPort);
            execl(kRedis, kRedis, "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "", "--appendonly", "no",
                  "--loglevel", "warning", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    void stopRedis() {
        if (redis > 0) {
            kill(redis, SIGTERM);
            waitpid(redis, nullptr, 0);
        }
        redis = -1;
    }
    std::string start(int i, std::shared_ptr<fd::rooms::LobbyDirectory> directory) {
        fd::rooms::ServerSettings s;
        s.directory = std::move(directory);
        std::string error;
        EXPECT_TRUE(servers[i].start(s, error)) << error;
        return "127.0.0.1:" + std::to_string(servers[i].port());
    }
    bool pump(const std::function<bool()>& done, std::vector<fdtest::GamePlayer*> players) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            servers[0].poll(0);
            servers[1].poll(0);
            for (auto* p : players) (*p)->poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Server 0 on a directory whose word lapses after 300 ms, and Ada in a
    // room of that name on it.
    std::unique_ptr<fdtest::GamePlayer> adaInRoomOnQuickServer(const char* name) {
        std::string error;
        quick = fd::rooms::connectRedisDirectory(redisAddress, error, 300);
        EXPECT_TRUE(quick) << error;
        if (!quick) return nullptr;
        auto ada = std::make_unique<fdtest::GamePlayer>(start(0, quick), "Ada");
        fdtest::GamePlayer& a = *ada;
        EXPECT_TRUE(pump([&] { return a->connected(); }, {&a}));
        a->createRoom(name, {2, 10000});
        EXPECT_TRUE(pump([&] { return a->inRoom(); }, {&a}));
        return ada;
    }

    std::shared_ptr<fd::rooms::LobbyDirectory> quick;
    pid_t redis = -1;
    int redisPort = 0;
    std::string redisAddress;
    std::shared_ptr<fd::rooms::LobbyDirectory> first, second;
    fd::rooms::RoomsServer servers[2];
};

}  // namespace

TEST_F(SharedLobby, ARandomJoinOnOneServerFindsTheRoomOfAnother) {
    const std::string one = start(0, first), two = start(1, second);
    fdtest::GamePlayer ada(one, "Ada"), bo(two, "Bo");
    ASSERT_TRUE(pump([&] { return ada->connected() && bo->connected(); }, {&ada, &bo}));
    ada->createRoom("Ada's room", {2, 10000});
    ASSERT_TRUE(pump([&] { return ada->inRoom(); }, {&ada, &bo}));
    // Both servers see the room in the shared directory.
    const auto listed = second->rooms();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].server, one);
    EXPECT_EQ(listed[0].name, "Ada's room");
    EXPECT_EQ(listed[0].players, 1);

    bo->joinRandomRoom();
    ASSERT_TRUE(pump([&] { return bo->inRoom() && ada->playerCount() == 2; }, {&ada, &bo}));
    EXPECT_EQ(bo->roomName(), "Ada's room");
    EXPECT_EQ(servers[0].clientCount(), 2u) << "Bo moved to the room's server";
    EXPECT_EQ(first->rooms()[0].players, 2);

    // The room leaves the directory with its last player.
    bo->leaveRoom();
    ada->leaveRoom();
    ASSERT_TRUE(pump([&] { return servers[0].roomCount() == 0; }, {&ada, &bo}));
    EXPECT_TRUE(second->rooms().empty());
}

TEST_F(SharedLobby, AClosedRoomElsewhereIsNoRandomJoin) {
    const std::string one = start(0, first), two = start(1, second);
    fdtest::GamePlayer ada(one, "Ada"), bo(two, "Bo");
    ASSERT_TRUE(pump([&] { return ada->connected() && bo->connected(); }, {&ada, &bo}));
    ada->createRoom("closed", {2, 0});
    ASSERT_TRUE(pump([&] { return ada->inRoom(); }, {&ada, &bo}));
    ada->setRoomOpen(false);
    ASSERT_TRUE(pump([&] { return !first->rooms().empty() && !first->rooms()[0].open; }, {&ada, &bo}));
    bo->joinRandomRoom();
    EXPECT_TRUE(pump([&] { return bo.heard.has("joinfailed"); }, {&ada, &bo}));
    EXPECT_FALSE(bo->inRoom());
}

TEST_F(SharedLobby, TheRoomsOfAServerThatWentAwayDropOut) {
    std::string error;
    auto quick = fd::rooms::connectRedisDirectory(redisAddress, error, 300);
    ASSERT_TRUE(quick) << error;
    fd::rooms::RoomListing room;
    room.name = "left behind";
    // A server never heard from: its room is not listed, and goes.
    room.server = "127.0.0.1:9";
    first->publish(room);
    EXPECT_TRUE(second->rooms().empty());
    // A server that stopped speaking: listed while its word holds, then not.
    room.server = "127.0.0.1:10";
    quick->serverAlive(room.server);
    quick->publish(room);
    ASSERT_EQ(second->rooms().size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(second->rooms().empty());
    // A server started again at an address drops what it listed before.
    room.server = "127.0.0.1:11";
    auto before = fd::rooms::connectRedisDirectory(redisAddress, error);
    before->serverAlive(room.server);
    before->publish(room);
    ASSERT_EQ(second->rooms().size(), 1u);
    auto again = fd::rooms::connectRedisDirectory(redisAddress, error);
    again->serverAlive(room.server);
    EXPECT_TRUE(second->rooms().empty());
}

TEST_F(SharedLobby, ARunningServerKeepsItsRoomsListed) {
    auto ada = adaInRoomOnQuickServer("kept");
    ASSERT_TRUE(ada && (*ada)->inRoom());
    // Well past the word's lifetime, the polling server keeps saying it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    pump([&] { return std::chrono::steady_clock::now() > end; }, {ada.get()});
    ASSERT_EQ(second->rooms().size(), 1u);
    EXPECT_EQ(second->rooms()[0].name, "kept");
}

TEST_F(SharedLobby, ARestartedRedisGetsTheRoomsOfTheRunningServersBack) {
    auto ada = adaInRoomOnQuickServer("kept through a restart");
    ASSERT_TRUE(ada && (*ada)->inRoom());
    ASSERT_EQ(second->rooms().size(), 1u);
    // Redis goes and comes back empty on the same port.
    stopRedis();
    startRedis();
    std::string error;
    std::shared_ptr<fd::rooms::LobbyDirectory> reader;
    for (int i = 0; i < 300 && !reader; ++i) {
        reader = fd::rooms::connectRedisDirectory(redisAddress, error);
        if (!reader) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(reader) << error;
    EXPECT_TRUE(pump([&] { return reader->rooms().size() == 1; }, {ada.get()}))
        << "the running server lists its room again";
    ASSERT_EQ(reader->rooms().size(), 1u);
    EXPECT_EQ(reader->rooms()[0].name, "kept through a restart");
    EXPECT_TRUE(pump([&] { return second->rooms().size() == 1; }, {ada.get()})) << "a directory reconnects by itself";
}
