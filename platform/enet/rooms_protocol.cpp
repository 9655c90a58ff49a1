/*
 * Turns a Message into the bytes of one datagram and back. encode() and decode() each switch on
 * the type and must name the same fields in the same order, because the bytes carry no field
 * names; behind them sit a Writer and a Reader with matching methods. A field past its limit or a
 * full buffer makes encoding return 0, and decode() returns false for an unknown type, a short or
 * overlong message or a value out of range. A changed layout therefore needs both switches changed
 * together.
 */
#include "platform/enet/rooms_protocol.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fd::rooms {

namespace {

// These numbers go out in front of a value, so both ends must agree on them.
enum ValueKind : uint8_t { kBool = 0, kInt = 1, kText = 2 };

// Writes into a buffer of one datagram's size; a message that would not
// fit, or a field past its limit, marks the writing failed.
class Writer {
public:
    explicit Writer(MessageBytes& to) : out(to) {}
    void u8(uint8_t v) {
        if (at < out.size())
            out[at++] = v;
        else
            failed = true;
    }
    void bytes(const void* p, size_t n) {
        // The position stays within the buffer, so the subtraction cannot wrap below zero, and a
        // field that does not fit is left out whole.
        if (out.size() - at < n) {
            failed = true;
            return;
        }
        std::memcpy(out.data() + at, p, n);
        at += n;
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u32(uint32_t v) {
        // Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
        bytes(b, 4);
    }
    void f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void text(const std::string& s) {
        // Too long a text fails the message; the cut below just bounds what is written until
        // size() reports it.
        if (s.size() > kMaxText) failed = true;
        const size_t n = std::min(s.size(), kMaxText);
        u8(static_cast<uint8_t>(n));
        bytes(s.data(), n);
    }
    void vec(const Vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void value(const Value& v) {
        if (auto* b = std::get_if<bool>(&v)) {
            u8(kBool);
            u8(*b ? 1 : 0);
        } else if (auto* i = std::get_if<int32_t>(&v)) {
            u8(kInt);
            i32(*i);
        } else {
            u8(kText);
            text(std::get<std::string>(v));
        }
    }
    void count(size_t n) {
        if (n > kMaxListed) failed = true;
        u8(static_cast<uint8_t>(std::min(n, kMaxListed)));
    }
    void player(const Player& p) {
        i32(p.actor);
        text(p.nickname);
        i32(p.score);
        u8(p.active ? 1 : 0);
        count(p.properties.size());
        for (size_t i = 0; i < std::min(p.properties.size(), kMaxListed); ++i) {
            text(p.properties[i].key);
            value(p.properties[i].value);
        }
    }
    // Thirteen floats, 52 bytes, in the order Reader::state() takes them back.
    void state(const ObjectState& s) {
        vec(s.position);
        f32(s.rotation.x);
        f32(s.rotation.y);
        f32(s.rotation.z);
        f32(s.rotation.w);
        vec(s.velocity);
        f32(s.wheelSpin);
        f32(s.riderPose);
        f32(s.time);
    }
    void object(const NetObject& o) {
        i32(o.id);
        i32(o.owner);
        text(o.templateName);
        state(o.state);
    }
    void header(Type t) {
        u8(kProtocolVersion);
        u8(static_cast<uint8_t>(t));
    }
    // The bytes written, or 0 when the message could not be.
    size_t size() const { return failed ? 0 : at; }

    MessageBytes& out;
    size_t at = 0;
    bool failed = false;
};

// Takes fields off a received buffer. Each read checks the bytes left first and returns false when
// they fall short, after which the caller gives up on the message; fields read before that keep
// their new values.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool u8(uint8_t& v) {
        if (size - at < 1) return false;
        v = data[at++];
        return true;
    }
    bool flag(bool& v) {
        uint8_t b;
        // A byte other than 0 or 1 is refused, so a flag has one encoding for each value.
        if (!u8(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    bool u32(uint32_t& v) {
        if (size - at < 4) return false;
        v = 0;
        // Byte i goes to bits 8i and up, undoing Writer::u32().
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at + static_cast<size_t>(i)]) << (8 * i);
        at += 4;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool f32(float& f) {
        uint32_t v;
        if (!u32(v)) return false;
        std::memcpy(&f, &v, 4);
        // NaN and infinity end the reading here, so neither gets into a decoded position or time.
        return std::isfinite(f);
    }
    bool text(std::string& s) {
        uint8_t n;
        // The length is checked against both the limit and the bytes left before anything is
        // copied.
        if (!u8(n) || n > kMaxText || size - at < n) return false;
        s.assign(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return true;
    }
    bool vec(Vec3& v) { return f32(v.x) && f32(v.y) && f32(v.z); }
    bool value(Value& v) {
        uint8_t kind;
        if (!u8(kind)) return false;
        if (kind == kBool) {
            bool b;
            if (!flag(b)) return false;
            v = b;
        } else if (kind == kInt) {
            int32_t i;
            if (!i32(i)) return false;
            v = i;
        } else if (kind == kText) {
            // A string already held is reused with its storage; text() overwrites its contents.
            if (!std::holds_alternative<std::string>(v)) v = std::string();
            if (!text(std::get<std::string>(v))) return false;
        } else {
            return false;
        }
        return true;
    }
    bool count(size_t& n) {
        uint8_t c;
        // Limiting the count here bounds the resize() calls made from it.
        if (!u8(c) || c > kMaxListed) return false;
        n = c;
        return true;
    }
    bool player(Player& p) {
        size_t n;
        if (!i32(p.actor) || !text(p.nickname) || !i32(p.score) || !flag(p.active) || !count(n)) return false;
        p.properties.resize(n);
        for (auto& prop : p.properties)
            if (!text(prop.key) || !value(prop.value)) return false;
        return true;
    }
    bool state(ObjectState& s) {
        return vec(s.position) && f32(s.rotation.x) && f32(s.rotation.y) && f32(s.rotation.z) && f32(s.rotation.w) &&
               vec(s.velocity) && f32(s.wheelSpin) && f32(s.riderPose) && f32(s.time);
    }
    bool object(NetObject& o) { return i32(o.id) && i32(o.owner) && text(o.templateName) && state(o.state); }
    bool done() const { return at == size; }

    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Accepts the client's types, Hello through JoinRoom, and the server's, Welcome through Redirect.
// The test goes by enum order, so a type added outside these two ranges is refused by decode().
bool known(uint8_t t) {
    return (t >= static_cast<uint8_t>(Type::Hello) && t <= static_cast<uint8_t>(Type::JoinRoom)) ||
           (t >= static_cast<uint8_t>(Type::Welcome) && t <= static_cast<uint8_t>(Type::Redirect));
}

// A message as a new one is, of type `t`, but with the storage of the
// fields that type reads kept for the next message read into it.
void clearKeepingStorage(Message& m, Type t) {
    static const Message fresh;
    m.type = t;
    m.actor = fresh.actor;
    m.a = fresh.a;
    m.b = fresh.b;
    m.number = fresh.number;
    // clear() empties the strings but keeps their capacity.
    m.text.clear();
    m.key.clear();
    m.value = fresh.value;
    // A type that reads players is left out because decode() sizes the list to one and overwrites
    // that record.
    if (t != Type::PlayerEntered && t != Type::PlayerChanged) m.players.clear();
    if (t != Type::Spawn && t != Type::Spawned && t != Type::State) m.object = fresh.object;
    // Joined reads every field reset here, so its old values are left for the reader to overwrite.
    if (t != Type::Joined) {
        m.room.name.clear();
        m.room.maxPlayers = fresh.room.maxPlayers;
        m.room.ttlMs = fresh.room.ttlMs;
        m.room.open = fresh.room.open;
        m.room.visible = fresh.room.visible;
        m.room.master = fresh.room.master;
        m.room.you = fresh.room.you;
        m.room.players.clear();
        m.room.objects.clear();
    }
}

}  // namespace

// True for types ordered before Welcome in the enum, so a new client message must be placed there.
bool clientMay(Type t) { return static_cast<uint8_t>(t) < static_cast<uint8_t>(Type::Welcome); }

Message message(Type t) {
    Message m;
    m.type = t;
    return m;
}

Message textMessage(Type t, std::string text) {
    Message m = message(t);
    m.text = std::move(text);
    return m;
}

// Returns the size written, or 0 on failure. A SetScore takes 10 bytes: 2 of header, 4 for the
// actor, 4 for the score.
size_t encode(const Message& m, MessageBytes& out) {
    Writer w(out);
    w.header(m.type);
    switch (m.type) {
        case Type::Hello: w.text(m.text); w.u32(m.number); break;
        case Type::SetNickname:
        case Type::LoadScene:
        case Type::JoinFailed:
        case Type::Refused: w.text(m.text); break;
        case Type::CreateRoom: w.text(m.text); w.i32(m.a); w.i32(m.b); break;
        case Type::JoinRandom:
        case Type::LeaveRoom:
        case Type::RemoveOwnObjects:
        case Type::LeftRoom: break;
        case Type::SetProperty: w.i32(m.actor); w.text(m.key); w.value(m.value); break;
        case Type::SetScore: w.i32(m.actor); w.i32(m.a); break;
        case Type::SetRoomFlags:
        case Type::RoomFlags: w.u8(m.a ? 1 : 0); w.u8(m.b ? 1 : 0); break;
        case Type::StartCountdown:
        case Type::Countdown:
        case Type::Ping:
        case Type::JoinRoom:
        case Type::Pong: w.i32(m.a); break;
        case Type::Redirect: w.text(m.text); w.i32(m.a); break;
        case Type::Spawn:
        case Type::Spawned:
        case Type::State: w.object(m.object); break;
        case Type::Welcome: w.u32(m.number); break;
        case Type::Joined: {
            const Room& r = m.room;
            w.text(r.name);
            // maxPlayers travels in one byte, so it is held to 0 through 255 rather than wrapping.
            w.u8(static_cast<uint8_t>(std::clamp(r.maxPlayers, 0, 255)));
            w.i32(r.ttlMs);
            w.u8(r.open ? 1 : 0);
            w.u8(r.visible ? 1 : 0);
            w.i32(r.master);
            w.i32(r.you);
            w.count(r.players.size());
            for (size_t i = 0; i < std::min(r.players.size(), kMaxListed); ++i) w.player(r.players[i]);
            w.count(r.objects.size());
            for (size_t i = 0; i < std::min(r.objects.size(), kMaxListed); ++i) w.object(r.objects[i]);
            break;
        }
        case Type::PlayerEntered:
        case Type::PlayerChanged:
            if (m.players.size() != 1) return 0;
            // encodePlayer() starts again at the front of the buffer, so the header written above
            // is simply overwritten.
            return encodePlayer(m.type, m.players[0], m.key, out);
        case Type::PlayerLeft:
        case Type::MasterChanged:
        case Type::Removed: w.i32(m.actor); break;
    }
    return w.size();
}

// Encodes one player's record straight from the Player, with no Message to fill; key is written
// just for PlayerChanged.
size_t encodePlayer(Type t, const Player& p, const std::string& key, MessageBytes& out) {
    if (t != Type::PlayerEntered && t != Type::PlayerChanged) return 0;
    Writer w(out);
    w.header(t);
    w.player(p);
    if (t == Type::PlayerChanged) w.text(key);
    return w.size();
}

// An empty vector means the message could not be encoded.
std::vector<uint8_t> encode(const Message& m) {
    MessageBytes bytes;
    const size_t n = encode(m, bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n));
}

// The message may be partly overwritten when this returns false, so it is to be used just on true.
// Passing the same one again reuses its storage.
bool decode(const uint8_t* data, size_t size, Message& m) {
    // Two bytes, version and type, are the smallest message.
    if (!data || size < 2 || size > kMaxMessage) return false;
    Reader r(data, size);
    uint8_t version = 0, type = 0;
    // Version and type are checked before the message is touched, so a refusal here leaves it as
    // it was.
    if (!r.u8(version) || version != kProtocolVersion || !r.u8(type) || !known(type)) return false;
    clearKeepingStorage(m, static_cast<Type>(type));
    bool ok = true;
    switch (m.type) {
        case Type::Hello: ok = r.text(m.text) && r.u32(m.number); break;
        case Type::SetNickname:
        case Type::LoadScene:
        case Type::JoinFailed:
        case Type::Refused: ok = r.text(m.text); break;
        case Type::CreateRoom: ok = r.text(m.text) && r.i32(m.a) && r.i32(m.b); break;
        case Type::JoinRandom:
        case Type::LeaveRoom:
        case Type::RemoveOwnObjects:
        case Type::LeftRoom: break;
        case Type::SetProperty: ok = r.i32(m.actor) && r.text(m.key) && r.value(m.value); break;
        case Type::SetScore: ok = r.i32(m.actor) && r.i32(m.a); break;
        case Type::SetRoomFlags:
        case Type::RoomFlags: {
            bool open = false, visible = false;
            ok = r.flag(open) && r.flag(visible);
            m.a = open;
            m.b = visible;
            break;
        }
        case Type::StartCountdown:
        case Type::Countdown:
        case Type::Ping:
        case Type::JoinRoom:
        case Type::Pong: ok = r.i32(m.a); break;
        case Type::Redirect: ok = r.text(m.text) && r.i32(m.a); break;
        case Type::Spawn:
        case Type::Spawned:
        case Type::State: ok = r.object(m.object); break;
        case Type::Welcome: ok = r.u32(m.number); break;
        case Type::Joined: {
            Room& room = m.room;
            uint8_t maxPlayers = 0;
            size_t players = 0, objects = 0;
            ok = r.text(room.name) && r.u8(maxPlayers) && r.i32(room.ttlMs) && r.flag(room.open) &&
                 r.flag(room.visible) && r.i32(room.master) && r.i32(room.you) && r.count(players);
            room.maxPlayers = maxPlayers;
            // Stops before the list is sized from a count that was not read.
            if (!ok) break;
            room.players.resize(players);
            for (auto& p : room.players)
                if (!(ok = r.player(p))) break;
            // The break above leaves only the loop, so ok is tested again before the objects are
            // counted.
            if (!ok || !(ok = r.count(objects))) break;
            room.objects.resize(objects);
            for (auto& o : room.objects)
                if (!(ok = r.object(o))) break;
            break;
        }
        case Type::PlayerEntered:
        case Type::PlayerChanged:
            m.players.resize(1);
            ok = r.player(m.players[0]);
            if (ok && m.type == Type::PlayerChanged) ok = r.text(m.key);
            break;
        case Type::PlayerLeft:
        case Type::MasterChanged:
        case Type::Removed: ok = r.i32(m.actor); break;
    }
    // Bytes left over also make the message invalid: a LeaveRoom of 3 bytes instead of 2 is
    // refused.
    return ok && r.done();
}

// For callers without a Message to reuse; it builds a new one at each call.
std::optional<Message> decode(const uint8_t* data, size_t size) {
    Message m;
    if (!decode(data, size, m)) return std::nullopt;
    return m;
}

}  // namespace fd::rooms
