// The rooms wire protocol, shared by the rooms server and the game's client.
//
// Every datagram is one message: a version byte, a type byte and the
// type's fields in a fixed order. Whole numbers are little-endian, floats
// are IEEE single precision, texts are a length byte and that many bytes.
// The decoder checks the length of every field before it reads it and
// refuses a message that is longer than kMaxMessage, carries a text past
// its limit, a list past its limit, an unknown type or value kind, bytes
// left over at the end, or a number that is not finite: it never reads
// past the buffer, and a refused message is simply not a message.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.hpp"

namespace fd::rooms {

inline constexpr uint8_t kProtocolVersion = 1;
inline constexpr size_t kMaxMessage = 1200;   // bytes of one datagram
inline constexpr size_t kMaxText = 64;        // bytes of a name, key or text
inline constexpr size_t kMaxListed = 16;      // players, properties or rooms in one message
inline constexpr int kMinPlayers = 2, kMaxPlayers = 8;

// ENet channels: everything that must arrive goes on the reliable one; the
// moped states go on the unreliable one (a late state is worth nothing).
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStateChannel = 1;
inline constexpr size_t kChannels = 2;

using Value = std::variant<bool, int32_t, std::string>;

enum class Type : uint8_t {
    // client -> server
    Hello = 1,          // text: nickname; number: the seat token to take back (0: a new player)
    SetNickname,        // text
    CreateRoom,         // text: room name; a: maximum players; b: player time-to-live, ms
    JoinRandom,
    LeaveRoom,
    SetProperty,        // actor: whose; key; value
    SetScore,           // actor: whose; a: score
    SetRoomFlags,       // a: open; b: visible
    LoadScene,          // text: scene name (also server -> client)
    StartCountdown,     // a: length, ms
    Spawn,              // object
    State,              // object id, owner and state (also server -> client)
    RemoveOwnObjects,
    Ping,               // a: any number, echoed (also server -> client as Pong)
    JoinRoom,           // a: the room's number on this server
    // server -> client
    Welcome = 64,       // actor: 0; number: seat token
    Joined,             // room: the whole room
    JoinFailed,         // text: why
    PlayerEntered,      // players[0]
    PlayerLeft,         // actor
    PlayerChanged,      // players[0]: the player's whole record after the change; key: what changed
    MasterChanged,      // actor
    RoomFlags,          // a: open; b: visible
    Countdown,          // a: ms left when the server sent it
    Spawned,            // object
    Removed,            // object id
    LeftRoom,
    Pong,               // a: the ping's number
    Refused,            // text: what the server would not do (the client stays)
    Redirect,           // text: "HOST:PORT" of the server holding the room; a: its number there
};

struct Property {
    std::string key;
    Value value;
    bool operator==(const Property&) const = default;
};

struct Player {
    int32_t actor = 0;
    std::string nickname;
    int32_t score = 0;
    bool active = true;  // false while a lost connection keeps its seat
    std::vector<Property> properties;
    bool operator==(const Player&) const = default;
};

// A networked object's moving state.
struct ObjectState {
    Vec3 position{};
    Quat rotation{};
    Vec3 velocity{};
    float wheelSpin = 0;  // degrees of the wheels' spin
    float riderPose = 0;  // the wheelie: the body's pitch with its rider, degrees
    float time = 0;       // the owner's clock when it was taken, seconds
    bool operator==(const ObjectState& o) const {
        return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w && velocity == o.velocity &&
               wheelSpin == o.wheelSpin && riderPose == o.riderPose && time == o.time;
    }
};

struct NetObject {
    int32_t id = 0;
    int32_t owner = 0;
    std::string templateName;
    ObjectState state;
    bool operator==(const NetObject&) const = default;
};

struct Room {
    std::string name;
    int32_t maxPlayers = 2;
    int32_t ttlMs = 0;
    bool open = true, visible = true;
    int32_t master = 0;
    int32_t you = 0;  // the receiving client's own actor number
    std::vector<Player> players;
    std::vector<NetObject> objects;
    bool operator==(const Room&) const = default;
};

struct Message {
    Type type = Type::Ping;
    int32_t actor = 0;
    int32_t a = 0, b = 0;
    uint32_t number = 0;
    std::string text;
    std::string key;
    Value value;
    std::vector<Player> players;
    NetObject object;
    Room room;
    bool operator==(const Message&) const = default;
};

// The bytes of a message. An encoding that would be longer than
// kMaxMessage (too many players, say) gives an empty vector.
std::vector<uint8_t> encode(const Message& m);
// The message in the bytes, or nothing when they are not one.
std::optional<Message> decode(const uint8_t* data, size_t size);

// The same, without allocating: the bytes are written into a datagram's
// worth of room and their count returned (0 when encode would give an
// empty vector), and a message read into `m` reuses the storage of the
// last one read there. `m` is the message when decode gives true and is
// left unspecified when it gives false.
using MessageBytes = std::array<uint8_t, kMaxMessage>;
size_t encode(const Message& m, MessageBytes& out);
bool decode(const uint8_t* data, size_t size, Message& m);
// PlayerEntered or PlayerChanged (then `key` is what changed) of one
// player's record, written straight from the record.
size_t encodePlayer(Type t, const Player& p, const std::string& key, MessageBytes& out);

// Whether a client may send this type at all (the server refuses the rest).
bool clientMay(Type t);

// Shorthands.
Message message(Type t);
Message textMessage(Type t, std::string text);

}  // namespace fd::rooms
