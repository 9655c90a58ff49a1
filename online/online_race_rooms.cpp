/*
 * Ties components to the rooms client: RoomsUser registers and unregisters itself as a listener,
 * and RoomsLink turns named operations into client calls that do nothing without a client.
 */
#include "online/online_race_rooms.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "online/online_race.hpp"

namespace fd {

RoomsClient* RoomsUser::rooms() const { return roomsClient(runtime()); }

void RoomsUser::listen() {
    if (RoomsClient* c = rooms()) {
        c->addListener(this);
        // Set only after a real registration, so stopListening, which both removal and destruction
        // call, unregisters at most once.
        listeningTo_ = &runtime();
    }
}

void RoomsUser::stopListening() {
    // Looked up again: the client may have gone before the scene.
    if (!listeningTo_) return;
    if (RoomsClient* c = roomsClient(*listeningTo_)) c->removeListener(this);
    listeningTo_ = nullptr;
}

void RoomsLink::removeownobjects() {
    if (RoomsClient* c = rooms()) c->removeOwnObjects();
}

void RoomsLink::leaveroom() {
    if (RoomsClient* c = rooms()) c->leaveRoom();
}

void RoomsLink::disconnect() {
    // The race is told first, because its onDisconnected would otherwise load the lobby.
    if (auto* race = scene().findComponent<OnlineRaceManager>()) race->leavingForGarage();
    if (RoomsClient* c = rooms()) c->disconnect();
}

bool RoomsLink::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"removeownobjects", &RoomsLink::removeownobjects},
                              {"leaveroom", &RoomsLink::leaveroom},
                              {"disconnect", &RoomsLink::disconnect}});
}

}  // namespace fd
