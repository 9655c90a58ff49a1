/*
 * Drives the online lobby through the rooms client. Starting sets the nickname, connects and asks
 * for the lobby; the buttons' operations create or join a room, toggle readiness or start the
 * race. The room callbacks lead to refresh, which redraws the status, the rows and the start
 * button from what the client reports at that moment. Lobby holds no copy of the room's state.
 * PlayerOverview works apart from it and rebuilds a plain list of names on a timer.
 */
#include "online/lobby.hpp"

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
// Fills the label, the input field or both, whichever the object carries. A missing object is
// skipped.
void writeText(Scene& s, const char* object, const std::string& text) {
    Object* o = s.find(object);
    if (!o) return;
    if (auto* t = o->get<UiText>()) t->text = text;
    if (auto* f = o->get<UiInputField>()) f->text = text;
}
}  // namespace

void Lobby::setText(const char* object, const std::string& text) { writeText(scene(), object, text); }

void Lobby::onStart() {
    listen();
    RoomsClient* c = rooms();
    const std::string name = keys::playerName.get(runtime().store());
    setText(names::kRoomNameField, name + "'s room");
    // Without a rooms client only the status is left to write; refresh then shows "Not connected".
    if (!c) return refresh();
    c->setAutomaticSceneSync(true);
    if (c->connected() && !name.empty()) c->setNickname(name);
    if (name.empty()) {
        logLine("Player Name is invalid.");
        c->setNickname("noname" + std::to_string(runtime().random().rangeInclusive(0, 9998)));
    } else {
        c->setNickname(name);
    }
    if (!c->connected()) c->connect();
    c->joinLobby();
    refresh();
}

std::string Lobby::randomRoomName() { return "Room " + std::to_string(runtime().random().rangeInclusive(1000, 9999)); }

void Lobby::createroom() {
    RoomsClient* c = rooms();
    if (!c) return;
    std::string name;
    if (Object* field = scene().find(names::kRoomNameField))
        if (auto* f = field->get<UiInputField>()) name = f->text;
    // An emptied or missing field falls back to a drawn name such as "Room 4821".
    if (name.empty()) name = randomRoomName();
    c->createRoom(name, {kRoomPlayers, kPlayerTtlMs});
}

void Lobby::joinrandom() {
    if (RoomsClient* c = rooms()) c->joinRandomRoom();
}

// When no random room can be joined, the player opens one for up to 8, while createroom makes one
// for 2.
void Lobby::onJoinRandomFailed() {
    if (RoomsClient* c = rooms()) c->createRoom(randomRoomName(), {kRandomRoomPlayers, kPlayerTtlMs});
}

void Lobby::onConnected() { refresh(); }

void Lobby::onJoinedRoom() {
    // The player's own row in the room starts afresh.
    if (RoomsClient* c = rooms()) {
        c->setProperty(names::kIsPlayerReady, false);
        c->setProperty(names::kPlayerLoadedLevel, false);
        c->setProperty(names::kPlayerLives, int32_t{3});
        c->setScore(0);
    }
    refresh();
}

void Lobby::ready() {
    RoomsClient* c = rooms();
    const RoomPlayer* me = c ? c->localPlayer() : nullptr;
    // A toggle: a second press takes the readiness back. Without a local player nothing is sent.
    if (me) c->setProperty(names::kIsPlayerReady, !me->flag(names::kIsPlayerReady));
}

// True only for the master client of a room with at least two players, all of them ready. The
// master's own flag counts too, and a lone ready master gets false.
bool Lobby::startOffered() const {
    RoomsClient* c = rooms();
    if (!c || !c->inRoom() || !c->isMasterClient() || c->playerCount() <= 1) return false;
    for (const RoomPlayer& p : c->players())
        if (!p.flag(names::kIsPlayerReady)) return false;
    return true;
}

void Lobby::startgame() {
    // Tested again here because the operation can be invoked by name wherever the button stands.
    if (!startOffered()) return;
    RoomsClient* c = rooms();
    // Closed before the scene load goes out, so that nobody joins a race that is already starting.
    c->setRoomOpen(false);
    c->loadSceneForAll(scenes::kOnlineRaceName);
}

void Lobby::refresh() {
    RoomsClient* c = rooms();
    std::string status = "Not connected";
    if (c && c->inRoom())
        status = "In room: " + c->roomName() + (c->isMasterClient() ? " (host)" : "");
    else if (c && c->connected())
        status = "Connected as " + c->nickname();
    else if (c)
        status = "Connecting...";
    setText(names::kLobbyStatus, status);
    // Runs over all 8 rows, not just the players, so that rows of those who left are emptied. With
    // 3 players, rows 1 to 3 are filled and 4 to 8 cleared.
    for (int i = 0; i < kRows; ++i) {
        const std::string row = "playerrow" + std::to_string(i + 1);
        std::string line;
        if (c && c->inRoom() && i < c->playerCount()) {
            const RoomPlayer& p = c->players()[static_cast<size_t>(i)];
            line = p.nickname + "   " + (p.flag(names::kIsPlayerReady) ? "Ready!" : "Ready?");
        }
        setText(row.c_str(), line);
    }
    // The button is shown and hidden by position: x is 0 when the start is offered and 9990
    // otherwise, with its y kept.
    if (Object* b = scene().findIncludingInactive(names::kStartGameButton))
        b->setLocalPosition(startOffered() ? Vec3{0, b->localPosition().y, 0} : Vec3{9990, b->localPosition().y, 0});
}

bool Lobby::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"createroom", &Lobby::createroom},
                              {"joinrandom", &Lobby::joinrandom},
                              {"ready", &Lobby::ready},
                              {"startgame", &Lobby::startgame}});
}

// ---- the player overview ------------------------------------------------------

void PlayerOverview::onCreated() {
    // Fills the list at once, since the repeating call first comes after 5 seconds.
    updatelisttt();
    object().invokeRepeating("updatelisttt", kRepeat, kRepeat);
}

// Clears the text first, so without a rooms client the list ends up empty instead of keeping old
// names.
void PlayerOverview::updatelisttt() {
    text.clear();
    if (RoomsClient* c = roomsClient(runtime()))
        for (const RoomPlayer& p : c->players()) text += p.nickname + "\n";
    if (auto* t = object().get<UiText>()) t->text = text;
}

bool PlayerOverview::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"updatelisttt", &PlayerOverview::updatelisttt}});
}

}  // namespace fd
