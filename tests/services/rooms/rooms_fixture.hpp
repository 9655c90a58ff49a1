// A rooms server on the loopback and the players who use it, all in the
// test's process: game clients (each with a runtime of its own) that hear
// the callbacks, and raw peers that send whatever bytes a test gives them.
// Everything is served from the test's thread by pump(), which stops when
// the condition holds or after a bounded time.
#pragma once
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/enet/enet_library.hpp"
#include "platform/enet/rooms_client.hpp"
#include "platform/enet/rooms_protocol.hpp"
#include "platform/store.hpp"
#include "services/rooms/rooms_server.hpp"

namespace fdtest {

// What a game client heard, one line per callback ("entered 2", "left 1",
// "changed 2 IsPlayerReady", "master 2", "countdown", "spawned 1001 mopo1").
struct HeardLog : fd::RoomsListener {
    // Lines are kept in the order the callbacks came and are never cleared. has() therefore tells
    // whether something happened at some point in this client's life, not whether it just happened
    // again.
    std::vector<std::string> lines;
    // The whole line must match, so "left 1" is not found in "left 10".
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    void onConnected() override { lines.push_back("connected"); }
    void onJoinedRoom() override { lines.push_back("joined"); }
    void onJoinRandomFailed() override { lines.push_back("joinfailed"); }
    void onLeftRoom() override { lines.push_back("leftroom"); }
    void onDisconnected() override { lines.push_back("disconnected"); }
    void onPlayerEntered(const fd::RoomPlayer& p) override { lines.push_back("entered " + std::to_string(p.actor)); }
    void onPlayerLeft(const fd::RoomPlayer& p) override { lines.push_back("left " + std::to_string(p.actor)); }
    void onPlayerPropertiesUpdated(const fd::RoomPlayer& p, const std::string& key) override {
        lines.push_back("changed " + std::to_string(p.actor) + " " + key);
    }
    void onMasterClientSwitched(int actor) override { lines.push_back("master " + std::to_string(actor)); }
    void onCountdownExpired() override { lines.push_back("countdown"); }
    void onObjectSpawned(const fd::NetObjectInfo& o) override {
        lines.push_back("spawned " + std::to_string(o.id) + " " + o.templateName);
    }
    // A state replaces the one before and adds no line, so tests wait on lastState for the value
    // they expect.
    void onObjectState(const fd::NetObjectInfo& o) override { lastState = o; }
    void onObjectRemoved(int id) override { lines.push_back("removed " + std::to_string(id)); }
    fd::NetObjectInfo lastState;
};

struct GamePlayer {
    // The order of these three matters: the runtime is built on the store and the client on the
    // runtime, and C++ destroys members in reverse order.
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    std::unique_ptr<fd::Runtime> rt = std::make_unique<fd::Runtime>(*store, 1);
    std::unique_ptr<fd::RoomsClient> client;
    HeardLog heard;

    // The listener goes in before connect(), so that it can hear the first callback. The
    // connection is not up when this returns; join() pumps until it is.
    GamePlayer(const std::string& address, const std::string& nickname) {
        fd::RoomsConfig config;
        config.address = address;
        client = fd::createEnetRoomsClient(*rt, config);
        client->setNickname(nickname);
        client->addListener(&heard);
        client->connect();
    }
    // With a unique_ptr p to a GamePlayer, (*p)->f() calls f on the rooms client and **p is the
    // client itself, while p->heard and p->rt reach the player's own members.
    fd::RoomsClient& operator*() { return *client; }
    fd::RoomsClient* operator->() { return client.get(); }
};

// A peer that speaks bytes, not the protocol: for messages no game client
// would send.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    // Both flags are set in poll() alone and never go back to false, so a peer that was dropped
    // still shows connected as true.
    bool connected = false, disconnected = false;
    std::vector<fd::rooms::Message> received;

    // The library must be up before any ENet call. A host made without an address only connects
    // outward, and enet_host_connect merely starts the handshake, so connected turns true in a
    // later poll().
    explicit RawPeer(uint16_t port) {
        fd::rooms::enetLibrary();
        host = enet_host_create(nullptr, 1, fd::rooms::kChannels, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer = enet_host_connect(host, &a, fd::rooms::kChannels, 0);
    }
    ~RawPeer() {
        // A reset tells the other side nothing, so the server sees only silence and has to time
        // the connection out. The lost-seat tests use this as a crash.
        if (peer && !disconnected) enet_peer_reset(peer);
        enet_host_destroy(host);
    }
    void sendBytes(const std::vector<uint8_t>& bytes, bool reliable = true) {
        // ENet copies the bytes into the packet, so the vector may go at once. The flush puts the
        // packet on the wire without waiting for the next poll().
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer, 0, p);
        enet_host_flush(host);
    }
    void send(const fd::rooms::Message& m) { sendBytes(fd::rooms::encode(m)); }
    void poll() {
        ENetEvent ev;
        // The zero timeout takes what has already come and never blocks the one thread that also
        // runs the server. Nothing is read once the peer is disconnected.
        while (!disconnected && enet_host_service(host, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // Bytes that do not decode are left out of received. The packet belongs to the
                // receiver and is destroyed either way.
                if (auto m = fd::rooms::decode(ev.packet->data, ev.packet->dataLength)) received.push_back(*m);
                enet_packet_destroy(ev.packet);
            }
        }
    }
    bool heard(fd::rooms::Type t) const {
        for (const auto& m : received)
            if (m.type == t) return true;
        return false;
    }
};

class RoomsServerTest : public ::testing::Test {
protected:
    void startServer(fd::rooms::ServerSettings settings = {}) {
        std::string error;
        ASSERT_TRUE(server.start(settings, error)) << error;
        address = "127.0.0.1:" + std::to_string(server.port());
    }
    // The fixture keeps a plain pointer while the caller owns the player. A player destroyed
    // before the test's last pump must first go through forget().
    std::unique_ptr<GamePlayer> join(const std::string& nickname) {
        auto p = std::make_unique<GamePlayer>(address, nickname);
        GamePlayer* raw = p.get();
        players.push_back(raw);
        EXPECT_TRUE(pump([&] { return (*raw)->connected(); })) << nickname << " never got in";
        return p;
    }
    std::unique_ptr<RawPeer> raw() {
        auto p = std::make_unique<RawPeer>(server.port());
        RawPeer* r = p.get();
        raws.push_back(r);
        EXPECT_TRUE(pump([&] { return r->connected; }));
        return p;
    }
    // Serves everyone until `done` holds, for at most `ms` milliseconds.
    bool pump(const std::function<bool()>& done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // One round serves the server, then the game clients, then the raw peers, and only
            // then asks done(), so the condition sees what this round brought.
            server.poll(0);
            for (GamePlayer* p : players) (*p)->poll();
            for (RawPeer* r : raws) r->poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition gets one more look after the deadline, as it may have come true during the
        // last sleep.
        return done();
    }
    // Two players in one room: the first made it and is the master.
    void pairUp(GamePlayer& a, GamePlayer& b, int ttlMs = 0) {
        // The room has two seats, so it is full afterwards. The second wait also covers the first
        // player's view, so neither side is still catching up when a test goes on.
        a->createRoom("Ada's room", {2, ttlMs});
        ASSERT_TRUE(pump([&] { return a->inRoom(); }));
        b->joinRandomRoom();
        ASSERT_TRUE(pump([&] { return b->inRoom() && a->playerCount() == 2; }));
    }
    void forget(GamePlayer* p) { std::erase(players, p); }

    fd::rooms::RoomsServer server;
    std::string address;
    std::vector<GamePlayer*> players;
    std::vector<RawPeer*> raws;
};

}  // namespace fdtest
