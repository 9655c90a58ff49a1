// The lobby's directory of open rooms: a server's own, or one shared by
// several rooms servers (Redis, redis_directory.hpp), so that a player
// who asks one server for a random room can be sent to a room on another.
#pragma once
#include <string>
#include <vector>

namespace fd::rooms {

struct RoomListing {
    std::string server;  // "HOST:PORT" of the server that holds it
    int id = 0;          // the room's number on that server
    std::string name;
    int players = 0, maxPlayers = 2;
    bool open = true, visible = true;
    bool joinable() const { return open && visible && players < maxPlayers; }
};

class LobbyDirectory {
public:
    virtual ~LobbyDirectory() = default;
    // Adds or replaces a room of this server.
    virtual void publish(const RoomListing& room) = 0;
    virtual void withdraw(const std::string& server, int id) = 0;
    // Every listed room of every server.
    virtual std::vector<RoomListing> rooms() = 0;
    // The server at `server` is up: said when it starts and at every poll
    // after (the directory passes it on as often as it needs). A shared
    // directory lists only the rooms of servers heard from lately, so the
    // rooms of a server that went away without withdrawing them (killed,
    // its machine gone) drop out; and a server that starts again at an
    // address drops what it listed before. True when the directory has
    // lost this server's rooms meanwhile (its word lapsed, or the
    // directory's own store came back empty): the server lists them again.
    virtual bool serverAlive(const std::string& server) {
        (void)server;
        return false;
    }
};

}  // namespace fd::rooms
