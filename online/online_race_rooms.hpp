// The online race's side of the rooms service: a component base that hears
// the service's callbacks for as long as it lives, and RoomsLink, on
// "roomsclient", which takes the in-ride menu's messages to the service
// ("removeownobjects", "leaveroom", "disconnect").
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "platform/rooms.hpp"

namespace fd {

class RoomsUser : public Component, public RoomsListener {
public:
    ~RoomsUser() override { stopListening(); }
    void onRemoved() override { stopListening(); }

protected:
    // The runtime's rooms client; null when the game has none.
    RoomsClient* rooms() const;
    void listen();

private:
    void stopListening();
    const Runtime* listeningTo_ = nullptr;
};

class RoomsLink : public Component {
public:
    void removeownobjects();
    void leaveroom();
    // The in-ride menu disconnects only on its way to the garage (a broken
    // moped): the race then does not take the player back to the lobby.
    void disconnect();
    bool invoke(std::string_view op) override;

private:
    RoomsClient* rooms() const { return roomsClient(runtime()); }
};

}  // namespace fd
