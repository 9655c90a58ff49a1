// The online lobby (scene 2), on "lobby": it logs in with the player's
// name, proposes a room name, creates a room or joins a random one, marks
// the player ready, shows each player's row ("Ready?" or "Ready!") and
// offers the master client the start once every player of a room of more
// than one is ready. The start closes the room to newcomers and loads
// "touchonline" for everyone.
#pragma once
#include <string>
#include <string_view>

#include "online/online_race_rooms.hpp"

namespace fd {

class Lobby : public RoomsUser {
public:
    static constexpr int kRoomPlayers = 2;
    static constexpr int kRandomRoomPlayers = 8;
    static constexpr int kPlayerTtlMs = 10000;
    static constexpr int kRows = 8;

    void onStart() override;
    bool invoke(std::string_view op) override;

    void createroom();
    void joinrandom();
    void ready();
    void startgame();
    // Whether the start is offered to this player now.
    bool startOffered() const;

    void onConnected() override;
    void onJoinedRoom() override;
    void onJoinRandomFailed() override;
    void onLeftRoom() override { refresh(); }
    void onDisconnected() override { refresh(); }
    void onPlayerEntered(const RoomPlayer&) override { refresh(); }
    void onPlayerLeft(const RoomPlayer&) override { refresh(); }
    void onPlayerPropertiesUpdated(const RoomPlayer&, const std::string&) override { refresh(); }
    void onMasterClientSwitched(int) override { refresh(); }

private:
    std::string randomRoomName();
    void refresh();
    void setText(const char* object, const std::string& text);
};

// The player overview, on "playerlist": every player's nickname on a line,
// written when it is created and again every 5 s (`updatelisttt`); a
// player who leaves the room goes from it at once.
class PlayerOverview : public RoomsUser {
public:
    static constexpr float kRepeat = 5;
    std::string text;

    void onCreated() override;
    void onStart() override { listen(); }
    void updatelisttt();
    void onPlayerLeft(const RoomPlayer&) override { updatelisttt(); }
    bool invoke(std::string_view op) override;
};

}  // namespace fd
