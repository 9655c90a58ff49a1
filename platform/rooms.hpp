// The rooms service of the online race, as the game sees it: a lobby of
// rooms of two to eight players, typed player properties, scores and
// nicknames, the master client, networked objects, a scene loaded by every
// player of the room and a shared countdown.
//
// The client polls the network in the frame's input phase (pollRooms, from
// the runner's loop) and delivers every callback there, on the main loop;
// nothing arrives between frames. The server is authoritative: a property,
// score or nickname the game sets shows in players() once the server has
// taken it (a round trip later), and every player of the room, this one
// included, hears the change through onPlayerPropertiesUpdated.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.hpp"

namespace fd {

class Runtime;

using RoomValue = std::variant<bool, int32_t, std::string>;

struct RoomPlayer {
    int actor = 0;  // the player's number in the room, from 1
    std::string nickname;
    int score = 0;
    bool active = true;  // false while its lost connection keeps the seat
    std::vector<std::pair<std::string, RoomValue>> properties;

    const RoomValue* property(const std::string& key) const;
    bool flag(const std::string& key) const;  // false unless a true bool
    int number(const std::string& key) const;  // 0 unless an int
};

struct RoomOptions {
    int maxPlayers = 2;      // 2 to 8
    int playerTtlMs = 0;     // how long a lost connection keeps its seat
};

// A networked object's moving state, sent by its owner 20 times a second.
struct NetState {
    Vec3 position{};
    Quat rotation{};
    Vec3 velocity{};
    float wheelSpin = 0;  // degrees
    float riderPose = 0;  // the moped's wheelie (the body's pitch with its rider), degrees
    float time = 0;       // the owner's clock, seconds
};

struct NetObjectInfo {
    int id = 0;
    int owner = 0;  // actor number
    std::string templateName;
    NetState state;
};

// What a component hears from the rooms service. Every callback comes from
// pollRooms, on the main loop.
class RoomsListener {
public:
    virtual ~RoomsListener() = default;
    virtual void onConnected() {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRandomFailed() {}
    virtual void onLeftRoom() {}
    virtual void onDisconnected() {}
    virtual void onPlayerEntered(const RoomPlayer&) {}
    virtual void onPlayerLeft(const RoomPlayer&) {}
    virtual void onPlayerPropertiesUpdated(const RoomPlayer&, const std::string& /*key*/) {}
    virtual void onMasterClientSwitched(int /*actor*/) {}
    virtual void onCountdownExpired() {}
    virtual void onObjectSpawned(const NetObjectInfo&) {}
    virtual void onObjectState(const NetObjectInfo&) {}
    virtual void onObjectRemoved(int /*id*/) {}
};

class RoomsClient {
public:
    virtual ~RoomsClient() = default;

    // ---- the connection ----
    virtual void connect() = 0;  // onConnected, or onDisconnected when it fails
    virtual void disconnect() = 0;
    // Connects again after a lost connection and takes back the seat the
    // room keeps for its time-to-live (onJoinedRoom when it does).
    virtual void reconnectAndRejoin() = 0;
    virtual bool connected() const = 0;
    virtual void setNickname(const std::string& name) = 0;
    virtual const std::string& nickname() const = 0;
    virtual void joinLobby() = 0;
    virtual void leaveLobby() = 0;
    virtual bool inLobby() const = 0;

    // ---- rooms ----
    virtual void createRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual void joinRandomRoom() = 0;
    virtual void leaveRoom() = 0;
    virtual bool inRoom() const = 0;
    virtual const std::string& roomName() const = 0;
    virtual void setRoomOpen(bool open) = 0;
    virtual void setRoomVisible(bool visible) = 0;
    virtual bool roomOpen() const = 0;
    virtual bool roomVisible() const = 0;

    // ---- players ----
    virtual const std::vector<RoomPlayer>& players() const = 0;
    virtual const RoomPlayer* localPlayer() const = 0;
    virtual int localActor() const = 0;
    virtual bool isMasterClient() const = 0;
    virtual int playerCount() const = 0;
    virtual void setProperty(const std::string& key, const RoomValue& value) = 0;
    virtual void setScore(int score) = 0;

    // ---- scenes and the countdown ----
    // With automatic scene synchronisation on, a scene the master loads for
    // everyone loads here too.
    virtual void setAutomaticSceneSync(bool on) = 0;
    virtual void loadSceneForAll(const std::string& sceneName) = 0;
    virtual void startCountdown(float seconds) = 0;
    virtual bool countdownRunning() const = 0;

    // ---- networked objects ----
    // A new object of this player's; returns its id (0 outside a room).
    virtual int spawn(const std::string& templateName, const Vec3& position, const Quat& rotation) = 0;
    virtual void sendState(int id, const NetState& state) = 0;
    virtual void removeOwnObjects() = 0;
    virtual bool ownsObject(int id) const = 0;

    // ---- callbacks ----
    virtual void addListener(RoomsListener* l) = 0;
    virtual void removeListener(RoomsListener* l) = 0;
    // Serves the network and delivers the callbacks (the input phase).
    virtual void poll() = 0;
};

// Where the client connects: a server's "HOST:PORT", or, when it is
// empty, a rooms server the process starts for itself on the loopback the
// first time the online race connects.
struct RoomsConfig {
    std::string address;
    // Starts the process's own server and gives its address ("" and `error`
    // set when it cannot); serviceLocalServer then runs in every poll.
    std::function<std::string(std::string& error)> startLocalServer;
    std::function<void()> serviceLocalServer;
};

// Gives the runtime its rooms client for as long as this lives. The app
// makes one; a runtime without one has no rooms (roomsClient is null and
// the online components find nothing to do).
class RoomsAttachment {
public:
    RoomsAttachment(Runtime& rt, std::unique_ptr<RoomsClient> client);
    ~RoomsAttachment();
    RoomsAttachment(const RoomsAttachment&) = delete;
    RoomsAttachment& operator=(const RoomsAttachment&) = delete;
    RoomsClient& client() { return *client_; }

private:
    Runtime& rt_;
    std::unique_ptr<RoomsClient> client_;
};

RoomsClient* roomsClient(const Runtime& rt);
// The frame's input phase: polls the runtime's rooms client, if it has one.
void pollRooms(const Runtime& rt);

}  // namespace fd
