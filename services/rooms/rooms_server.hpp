// The rooms server of the online race: a lobby of rooms over ENet (UDP,
// a reliable and an unreliable channel).
//
// The server owns every room's state: its players (actor numbers from 1,
// the nickname, the score and typed properties, which only their own
// player may set), the master client (the first in the room, handed on
// when it leaves), the open and visible flags, the scene every player
// loads, the networked objects (removed with their owner) and the shared
// countdown, whose end it stamps. A player whose connection drops keeps
// the seat for the room's time-to-live and takes it back by saying hello
// again with its seat token.
//
// A client that sends a message the protocol refuses, an oversized one, or
// one out of turn (a room's message before it is in a room, a second
// hello) is dropped; a client that floods is throttled, and dropped when it
// keeps on. The server itself never stops for a client.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/rooms/lobby_directory.hpp"

namespace fd::rooms {

struct ServerSettings {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    uint16_t port = 0;               // 0: any free port (see RoomsServer::port)
    size_t maxClients = 1024;  // connections at once (ENet keeps a slot for each)
    // Messages a client may send each second, and the burst it may save up.
    double messagesPerSecond = 200;
    double burst = 400;
    // A client whose messages keep coming after this many throttled in a row
    // is dropped.
    int throttledBeforeDrop = 400;
    // When at or above 0: the time-to-live of every room instead of the one
    // its creator asked for (tests keep it short).
    int ttlOverrideMs = -1;
    // How long a silent connection lasts before it counts as lost, ms.
    int peerTimeoutMs = 5000;
    // The lobby directory shared with other servers; null: the server's own.
    std::shared_ptr<LobbyDirectory> directory;
};

struct ServerCounters {
    long long received = 0;   // messages taken
    long long throttled = 0;  // messages dropped for a flood
    long long dropped = 0;    // clients dropped for a bad message or a flood
    long long refused = 0;    // requests refused (the client stayed)
};

class RoomsServer {
public:
    RoomsServer();
    ~RoomsServer();
    RoomsServer(const RoomsServer&) = delete;
    RoomsServer& operator=(const RoomsServer&) = delete;

    bool start(const ServerSettings& settings, std::string& error);
    // Serves the network for up to `timeoutMs` and expires lost seats.
    void poll(int timeoutMs);
    void stop();
    bool running() const;

    uint16_t port() const;
    size_t clientCount() const;
    size_t roomCount() const;
    const ServerCounters& counters() const;
    // The rooms this server holds, as the lobby lists them.
    std::vector<RoomListing> listing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fd::rooms
