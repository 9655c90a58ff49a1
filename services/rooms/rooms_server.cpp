/*
 * Keeps the race's rooms on one ENet host, with all state in Impl and no locking, so calls on one
 * server must not overlap. Each poll takes events from ENet: received decodes a packet and checks
 * the client's rate, handle routes it by whether the client has greeted and is in a room, and
 * changes are broadcast to the room's seats. A seat can outlive its connection for the room's
 * time-to-live, and a new connection claims it by token. The directory is told whenever a room's
 * player count or flags change.
 */
#include "services/rooms/rooms_server.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <unordered_map>

#include "platform/enet/rooms_protocol.hpp"
#include "platform/enet/enet_library.hpp"
#include "services/rooms/peer_window.hpp"

namespace fd::rooms {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock, which setting the system's time does not move; good for spans
// within this process, not as dates.
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

constexpr int kMaxTtlMs = 60000;
constexpr int kMaxCountdownMs = 60000;
// A player with eight objects standing is refused a ninth until it removes them.
constexpr int kObjectsPerPlayer = 8;
// Bigger packets than any message are refused by ENet itself before they
// are put together, so a client cannot make the server hold megabytes.
constexpr size_t kMaxPacket = 4096;

// The directory start falls back on when the settings name none. It inherits a serverAlive that
// answers false, so poll never lists rooms in it again.
class LocalDirectory : public LobbyDirectory {
public:
    void publish(const RoomListing& room) override {
        // Taking the old entry out first makes this a replacement: publishing room 3 twice leaves
        // one listing of it.
        withdraw(room.server, room.id);
        rooms_.push_back(room);
    }
    void withdraw(const std::string& server, int id) override {
        std::erase_if(rooms_, [&](const RoomListing& r) { return r.server == server && r.id == id; });
    }
    std::vector<RoomListing> rooms() override { return rooms_; }

private:
    std::vector<RoomListing> rooms_;
};

}  // namespace

struct RoomsServer::Impl {
    struct Seat {
        Player player;
        // Copied from the client at seating; a later Hello with this number takes the seat back.
        uint32_t token = 0;
        ENetPeer* peer = nullptr;  // null while the connection is lost
        long long expiresAt = 0;   // when a lost seat goes
    };
    struct RoomState {
        int id = 0;
        Room room;  // name, limits, flags, master; players and objects live below
        std::vector<Seat> seats;
        std::map<int32_t, NetObject> objects;
        // Only counts up, so an actor number, and the object ids built on it, belong to one player
        // for the room's life.
        int32_t nextActor = 1;
        // A time on nowMs's clock. It stays set after it has passed, so a player who joins later
        // is told that 0 ms remain.
        long long countdownEnd = 0;  // 0: none started
    };
    struct Client {
        bool greeted = false;
        std::string nickname;
        uint32_t token = 0;
        int room = 0;  // 0: in the lobby
        int32_t actor = 0;
        // The bucket admit draws on; fractions are kept so that short gaps between messages still
        // add up.
        double tokens = 0;
        long long refilledAt = 0;
        int throttledInARow = 0;
    };

    ServerSettings settings;
    ENetHost* host = nullptr;
    PeerWindow window;
    std::string address;  // "HOST:PORT" as the directory names this server
    // Holds a peer from its connect event until it disconnects, is dropped or is replaced; a
    // packet from a peer without an entry is ignored.
    std::unordered_map<ENetPeer*, Client> clients;
    std::map<int, RoomState> rooms;
    // Starts at 1 because room 0 in a Client means the lobby. stop leaves it alone, so numbers go
    // on rising after a restart.
    int nextRoom = 1;
    ServerCounters counters;
    std::mt19937 tokens{std::random_device{}()};
    MessageBytes out;  // the message being sent
    Message in;        // the message being handled

    // ---- sending ----
    // A message is encoded once into `out` and goes to all its peers as one
    // packet, which ENet frees when the last of them has sent it.
    void send(ENetPeer* peer, const Message& m, bool reliable = true) {
        // A lost seat has a null peer, and this test lets callers pass it on without looking.
        if (peer) sendBytes(&peer, 1, encode(m, out), reliable);
    }
    void broadcast(RoomState& r, const Message& m, ENetPeer* except = nullptr, bool reliable = true) {
        broadcastBytes(r, encode(m, out), except, reliable);
    }
    // Sends the `size` bytes last encoded into `out`, so no other message may be encoded between
    // that and this call. Seats without a connection are passed over.
    void broadcastBytes(RoomState& r, size_t size, ENetPeer* except = nullptr, bool reliable = true) {
        constexpr size_t kSeats = kMaxPlayers;  // a room never seats more
        ENetPeer* to[kSeats];
        size_t n = 0;
        for (Seat& s : r.seats)
            if (s.peer && s.peer != except && n < kSeats) to[n++] = s.peer;
        sendBytes(to, n, size, reliable);
    }
    void sendBytes(ENetPeer* const* peers, size_t n, size_t size, bool reliable) {
        if (n == 0 || size == 0) return;
        // ENet copies the bytes here, so `out` is free for the next message as soon as this
        // returns.
        ENetPacket* p = enet_packet_create(out.data(), size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!p) return;
        for (size_t i = 0; i < n; ++i) enet_peer_send(peers[i], reliable ? kReliableChannel : kStateChannel, p);
        // Each successful enet_peer_send adds a reference. With none, no peer took the packet and
        // nothing else would free it.
        if (p->referenceCount == 0) enet_packet_destroy(p);
    }
    // For a request that is well formed but not allowed: the client is told why and stays
    // connected, unlike a false from handle, which drops it.
    void refuse(ENetPeer* peer, const char* why) {
        ++counters.refused;
        send(peer, textMessage(Type::Refused, why));
    }

    // ---- rooms ----
    Seat* seatOf(RoomState& r, int32_t actor) {
        for (Seat& s : r.seats)
            if (s.player.actor == actor) return &s;
        return nullptr;
    }
    // The whole room as one joining player gets it. `r.room` keeps its own players and objects
    // empty, so they are filled in from the seats and the object map. The local `out` hides the
    // send buffer of the same name.
    Room snapshot(RoomState& r, int32_t you) {
        Room out = r.room;
        out.you = you;
        for (Seat& s : r.seats) out.players.push_back(s.player);
        for (auto& [id, o] : r.objects) out.objects.push_back(o);
        return out;
    }
    RoomListing listingOf(const RoomState& r) const {
        RoomListing l;
        l.server = address;
        l.id = r.id;
        l.name = r.room.name;
        // Lost seats still count: a room for 2 with one player connected and one away is listed as
        // 2 of 2, so it is not joinable.
        l.players = static_cast<int>(r.seats.size());
        l.maxPlayers = r.room.maxPlayers;
        l.open = r.room.open;
        l.visible = r.room.visible;
        return l;
    }
    void publish(RoomState& r) { settings.directory->publish(listingOf(r)); }
    // Puts a client into a room as a new player; the caller has checked that there is space. The
    // others hear PlayerEntered, while the newcomer gets Joined with a snapshot that already holds
    // its own seat. The first player in becomes master.
    void seat(ENetPeer* peer, Client& c, RoomState& r) {
        Seat s;
        s.player.actor = r.nextActor++;
        s.player.nickname = c.nickname;
        s.token = c.token;
        s.peer = peer;
        c.room = r.id;
        c.actor = s.player.actor;
        if (r.seats.empty()) r.room.master = s.player.actor;
        r.seats.push_back(s);
        broadcastBytes(r, encodePlayer(Type::PlayerEntered, s.player, {}, out), peer);
        Message joined = message(Type::Joined);
        joined.room = snapshot(r, c.actor);
        send(peer, joined);
        sendCountdown(peer, r);
        publish(r);
    }
    void sendCountdown(ENetPeer* peer, RoomState& r) {
        if (!r.countdownEnd) return;
        Message m = message(Type::Countdown);
        // A countdown of 5000 ms begun 2000 ms ago is sent as 3000; one already over is sent as 0,
        // not as a negative number.
        m.a = static_cast<int32_t>(std::max(0LL, r.countdownEnd - nowMs()));
        send(peer, m);
    }
    // Takes the player out of its room for good: its objects go with it and
    // the master passes to the next player still connected.
    void unseat(RoomState& r, int32_t actor) {
        auto it = std::find_if(r.seats.begin(), r.seats.end(), [&](const Seat& s) { return s.player.actor == actor; });
        if (it == r.seats.end()) return;
        // The seat goes first, so the broadcasts below reach only the players who stay and
        // handMaster cannot pick the one leaving.
        r.seats.erase(it);
        removeObjects(r, actor);
        Message left = message(Type::PlayerLeft);
        left.actor = actor;
        broadcast(r, left);
        if (r.room.master == actor) handMaster(r);
        // The last seat takes the room with it. `r` is dangling once the map entry is erased, so
        // callers must not touch it after unseat.
        if (r.seats.empty()) {
            settings.directory->withdraw(address, r.id);
            rooms.erase(r.id);
        } else {
            publish(r);
        }
    }
    void handMaster(RoomState& r) {
        int32_t next = 0;
        for (Seat& s : r.seats)
            if (s.peer) {
                next = s.player.actor;
                break;
            }
        // When every connection is lost the first seat gets the title, so a room with seats still
        // has a master.
        if (!next && !r.seats.empty()) next = r.seats.front().player.actor;
        if (next == r.room.master) return;
        r.room.master = next;
        Message m = message(Type::MasterChanged);
        m.actor = next;
        broadcast(r, m);
    }
    void removeObjects(RoomState& r, int32_t owner) {
        for (auto it = r.objects.begin(); it != r.objects.end();) {
            if (it->second.owner != owner) {
                ++it;
                continue;
            }
            // The object's id travels in the message's actor field and is copied before the erase
            // frees it.
            Message m = message(Type::Removed);
            m.actor = it->first;
            it = r.objects.erase(it);
            broadcast(r, m);
        }
    }
    void playerChanged(RoomState& r, const Seat& s, const std::string& what) {
        broadcastBytes(r, encodePlayer(Type::PlayerChanged, s.player, what, out));
    }

    // ---- the connection ----
    void drop(ENetPeer* peer) {
        ++counters.dropped;
        // leave finds the room through the client's entry, so it must run before the erase.
        // enet_peer_disconnect_now raises no disconnect event, so this work would not be done
        // later. The caller's Client reference is dead afterwards.
        leave(peer, false);
        clients.erase(peer);
        enet_peer_disconnect_now(peer, 0);
    }
    // The client goes from its room: kept for the room's time-to-live when
    // the connection was lost, at once when it left or was dropped.
    void leave(ENetPeer* peer, bool keepSeat) {
        auto ci = clients.find(peer);
        if (ci == clients.end() || ci->second.room == 0) return;
        Client& c = ci->second;
        auto ri = rooms.find(c.room);
        // Cleared first, so the client counts as in the lobby whichever way the seat goes.
        c.room = 0;
        if (ri == rooms.end()) return;
        RoomState& r = ri->second;
        Seat* s = seatOf(r, c.actor);
        if (!s) return;
        // A time-to-live of 0 keeps no seats: a lost connection then ends like a leave.
        if (keepSeat && r.room.ttlMs > 0) {
            s->peer = nullptr;
            s->player.active = false;
            s->expiresAt = nowMs() + r.room.ttlMs;
            playerChanged(r, *s, "active");
            // The seat's peer is already null, so the search passes it over while someone else is
            // connected.
            if (r.room.master == c.actor) handMaster(r);
            return;
        }
        unseat(r, c.actor);
    }
    void expireSeats() {
        const long long now = nowMs();
        // Gathered first and removed after, because unseat erases seats and perhaps the room,
        // which would break the loops over them. The room is looked up again for each entry, since
        // an earlier removal may have deleted it.
        std::vector<std::pair<int, int32_t>> gone;
        for (auto& [id, r] : rooms)
            for (Seat& s : r.seats)
                if (!s.peer && s.expiresAt <= now) gone.push_back({id, s.player.actor});
        for (auto [id, actor] : gone)
            if (auto it = rooms.find(id); it != rooms.end()) unseat(it->second, actor);
    }
    // Hands a seat to the connection that presents its token, whether the seat was lost or still
    // has its old peer. The player keeps its actor number, score and objects, and its nickname
    // comes from the seat, not from the Hello. The player count does not change, so nothing is
    // published.
    bool takeBackSeat(ENetPeer* peer, Client& c, uint32_t token) {
        for (auto& [id, r] : rooms)
            for (Seat& s : r.seats) {
                if (s.token != token) continue;
                // A client back before its old connection timed out: the
                // old one goes without a word.
                if (s.peer && s.peer != peer) {
                    // The disconnect raises no event, so leave does not run for the old peer and
                    // mark the seat lost after it has moved.
                    clients.erase(s.peer);
                    enet_peer_disconnect_now(s.peer, 0);
                }
                s.peer = peer;
                s.player.active = true;
                c.room = r.id;
                c.actor = s.player.actor;
                c.nickname = s.player.nickname;
                Message joined = message(Type::Joined);
                joined.room = snapshot(r, c.actor);
                send(peer, joined);
                sendCountdown(peer, r);
                playerChanged(r, s, "active");
                return true;
            }
        return false;
    }

    // A flood is throttled: every client has a bucket of messages that
    // fills at messagesPerSecond up to the burst.
    bool admit(Client& c) {
        const long long now = nowMs();
        // At 50 messages a second, a gap of 100 ms adds 5 tokens; a full bucket stays at `burst`.
        c.tokens = std::min(settings.burst, c.tokens + (now - c.refilledAt) * settings.messagesPerSecond / 1000.0);
        c.refilledAt = now;
        if (c.tokens >= 1) {
            c.tokens -= 1;
            // One admitted message ends the run, so only an unbroken series of throttled ones
            // leads to a drop.
            c.throttledInARow = 0;
            return true;
        }
        ++counters.throttled;
        ++c.throttledInARow;
        return false;
    }

    void received(ENetPeer* peer, const ENetPacket* packet) {
        auto ci = clients.find(peer);
        if (ci == clients.end()) return;
        Client& c = ci->second;
        // Decoding comes before the rate check, so an unreadable packet, or a type clients may not
        // send, drops the peer however many tokens it has.
        if (!decode(packet->data, packet->dataLength, in) || !clientMay(in.type)) {
            drop(peer);
            return;
        }
        if (!admit(c)) {
            // Throttled messages are discarded unanswered. With a limit of 100, the 101st in a row
            // drops the peer.
            if (c.throttledInARow > settings.throttledBeforeDrop) drop(peer);
            return;
        }
        ++counters.received;
        if (!handle(peer, c, in)) drop(peer);
    }

    // False: the message is out of turn or its values are out of range.
    bool handle(ENetPeer* peer, Client& c, const Message& m) {
        if (m.type == Type::Ping) {
            Message pong = message(Type::Pong);
            pong.a = m.a;
            send(peer, pong);
            return true;
        }
        if (m.type == Type::Hello) {
            // A second Hello is out of turn, so a connection's token stays fixed once given.
            if (c.greeted) return false;
            c.greeted = true;
            c.nickname = m.text;
            // After a successful claim, Joined has already gone out ahead of the Welcome below. An
            // unknown token is no error: the client gets a fresh one and starts in the lobby.
            if (m.number != 0 && takeBackSeat(peer, c, m.number)) {
                c.token = m.number;
            } else {
                // 0 is drawn again because a Hello with number 0 claims no seat.
                do c.token = tokens(); while (c.token == 0);
            }
            Message w = message(Type::Welcome);
            w.number = c.token;
            send(peer, w);
            return true;
        }
        if (!c.greeted) return false;
        if (m.type == Type::SetNickname) {
            c.nickname = m.text;
            // In the lobby this finds nothing, as no room has number 0, and only the client's own
            // copy changes.
            if (RoomState* r = roomOf(c))
                if (Seat* s = seatOf(*r, c.actor)) {
                    s->player.nickname = m.text;
                    playerChanged(*r, *s, "nickname");
                }
            return true;
        }
        if (c.room == 0) return lobbyMessage(peer, c, m);
        RoomState* r = roomOf(c);
        Seat* s = r ? seatOf(*r, c.actor) : nullptr;
        if (!s) return false;
        return roomMessage(peer, c, *r, *s, m);
    }

    RoomState* roomOf(const Client& c) {
        auto it = rooms.find(c.room);
        return it == rooms.end() ? nullptr : &it->second;
    }

    bool lobbyMessage(ENetPeer* peer, Client& c, const Message& m) {
        switch (m.type) {
            case Type::CreateRoom: {
                // Checked before `rooms[nextRoom]` makes the entry, so a bad request leaves no
                // empty room behind.
                if (m.a < kMinPlayers || m.a > kMaxPlayers || m.b < 0 || m.b > kMaxTtlMs) return false;
                RoomState& r = rooms[nextRoom];
                r.id = nextRoom++;
                r.room.name = m.text;
                r.room.maxPlayers = m.a;
                // An override of 0 or more wins over the client's value; a negative one leaves the
                // client's in force.
                r.room.ttlMs = settings.ttlOverrideMs >= 0 ? settings.ttlOverrideMs : m.b;
                seat(peer, c, r);
                return true;
            }
            case Type::JoinRandom:
            case Type::JoinRoom: {
                const bool any = m.type == Type::JoinRandom;
                // Rooms are tried in ascending number, so a random join fills the oldest open one
                // first. It skips hidden rooms, which can still be joined by number.
                for (auto& [id, r] : rooms)
                    if ((any || id == m.a) && r.room.open && (r.room.visible || !any) &&
                        static_cast<int>(r.seats.size()) < r.room.maxPlayers) {
                        seat(peer, c, r);
                        return true;
                    }
                // Only a random join is sent to another server. Listings under this server's own
                // address are skipped, since the loop above has already tried its rooms.
                for (const RoomListing& l : settings.directory->rooms())
                    if (any && l.server != address && l.joinable()) {
                        Message to = textMessage(Type::Redirect, l.server);
                        to.a = l.id;
                        send(peer, to);
                        return true;
                    }
                send(peer, textMessage(Type::JoinFailed, "no open room"));
                return true;
            }
            // Late for a room the client has just left: nothing to do.
            case Type::LeaveRoom:
            case Type::State:
            case Type::RemoveOwnObjects: return true;
            default: return false;
        }
    }

    bool roomMessage(ENetPeer* peer, Client& c, RoomState& r, Seat& s, const Message& m) {
        const bool master = r.room.master == c.actor;
        switch (m.type) {
            case Type::SetProperty:
                if (m.key.empty()) return false;
                if (m.actor != c.actor) {
                    refuse(peer, "a player sets only its own properties");
                    return true;
                }
                setProperty(s.player, m.key, m.value);
                playerChanged(r, s, m.key);
                return true;
            case Type::SetScore:
                if (m.actor != c.actor) {
                    refuse(peer, "a player sets only its own score");
                    return true;
                }
                s.player.score = m.a;
                playerChanged(r, s, "score");
                return true;
            case Type::SetRoomFlags:
            case Type::LoadScene:
            case Type::StartCountdown:
                if (!master) {
                    refuse(peer, "only the master client may do that");
                    return true;
                }
                return masterMessage(r, m);
            case Type::Spawn: {
                const NetObject& o = m.object;
                const auto own = std::count_if(r.objects.begin(), r.objects.end(),
                                               [&](const auto& e) { return e.second.owner == c.actor; });
                // Ids are tied to the player: actor 3 may use 3001 to 3999 but not 3000, so two
                // players' objects cannot collide.
                if (o.owner != c.actor || o.id / 1000 != c.actor || o.id % 1000 == 0 || r.objects.count(o.id) ||
                    own >= kObjectsPerPlayer || o.templateName.empty()) {
                    refuse(peer, "not a new object of this player");
                    return true;
                }
                r.objects[o.id] = o;
                Message spawned = message(Type::Spawned);
                spawned.object = o;
                broadcast(r, spawned, peer);
                return true;
            }
            case Type::State: {
                auto it = r.objects.find(m.object.id);
                // A state of an object gone, or of another's, is not passed on.
                if (it == r.objects.end() || it->second.owner != c.actor) return true;
                // Only the state is taken from the message; owner and template stay as spawned.
                // The stored copy is also what a later player finds in its snapshot.
                it->second.state = m.object.state;
                Message state = message(Type::State);
                state.object = it->second;
                broadcast(r, state, peer, false);
                return true;
            }
            case Type::RemoveOwnObjects: removeObjects(r, c.actor); return true;
            case Type::LeaveRoom:
                // This may erase the room, so `r` and `s` must not be used after it. The peer
                // stays connected and gets its LeftRoom.
                leave(peer, false);
                send(peer, message(Type::LeftRoom));
                return true;
            default: return false;  // a lobby's message from inside a room
        }
    }

    bool masterMessage(RoomState& r, const Message& m) {
        if (m.type == Type::SetRoomFlags) {
            r.room.open = m.a != 0;
            r.room.visible = m.b != 0;
            Message f = message(Type::RoomFlags);
            f.a = m.a;
            f.b = m.b;
            broadcast(r, f);
            publish(r);
        } else if (m.type == Type::LoadScene) {
            if (m.text.empty()) return false;
            // Nobody is left out: the master gets its own LoadScene back.
            broadcast(r, m);
        } else {
            if (m.a < 0 || m.a > kMaxCountdownMs) return false;
            // Ignored without dropping the master. The end stays set when a countdown runs out,
            // hence the test against the clock, which lets another one start.
            if (r.countdownEnd && r.countdownEnd > nowMs()) return true;  // one runs already
            r.countdownEnd = nowMs() + m.a;
            for (Seat& s : r.seats) sendCountdown(s.peer, r);
        }
        return true;
    }

    void event(const ENetEvent& ev) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                Client c;
                // A new client begins with a full bucket and may send a burst at once.
                c.tokens = settings.burst;
                c.refilledAt = nowMs();
                clients[ev.peer] = c;
                const auto limit = static_cast<enet_uint32>(std::max(100, settings.peerTimeoutMs));
                // The 0 keeps ENet's default retry limit. With minimum and maximum equal, a peer
                // counts as lost once reliable data has gone unacknowledged for that long, which
                // is at least 100 ms.
                enet_peer_timeout(ev.peer, 0, limit, limit);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                if (ev.packet->dataLength > kMaxMessage)
                    drop(ev.peer);
                else
                    received(ev.peer, ev.packet);
                // The packet belongs to this event, not to the peer, so it is freed here even when
                // the peer has just been dropped.
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet reports a timeout and a client's own disconnect alike, so either keeps the
                // seat for a return.
                leave(ev.peer, true);
                clients.erase(ev.peer);
                break;
            default: break;
        }
    }

    static void setProperty(Player& p, const std::string& key, const Value& v) {
        for (Property& prop : p.properties)
            if (prop.key == key) {
                prop.value = v;
                return;
            }
        // At the limit a known key can still change, but a new one is not stored.
        if (p.properties.size() < kMaxListed) p.properties.push_back({key, v});
    }
};

RoomsServer::RoomsServer() : impl_(std::make_unique<Impl>()) {}
RoomsServer::~RoomsServer() { stop(); }

bool RoomsServer::start(const ServerSettings& settings, std::string& error) {
    // Starting a running server ends the old run first, withdrawing its rooms and destroying its
    // host.
    stop();
    if (!enetLibrary()) {
        error = "ENet could not be initialised";
        return false;
    }
    impl_->settings = settings;
    if (!impl_->settings.directory) impl_->settings.directory = std::make_shared<LocalDirectory>();
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, settings.host.c_str()) != 0) {
        error = "not an IP address: " + settings.host;
        return false;
    }
    addr.port = settings.port;
    impl_->host = enet_host_create(&addr, settings.maxClients, kChannels, 0, 0);
    if (!impl_->host) {
        error = "cannot listen on " + settings.host + ":" + std::to_string(settings.port);
        return false;
    }
    impl_->host->maximumPacketSize = kMaxPacket;
    impl_->host->maximumWaitingData = 64 * kMaxPacket;
    impl_->window.attach(impl_->host);
    ENetAddress bound{};
    // With port 0 the system picks one, and the socket is asked which, because the directory and
    // port() must name the real port.
    if (enet_socket_get_address(impl_->host->socket, &bound) == 0) impl_->host->address.port = bound.port;
    impl_->address = settings.host + ":" + std::to_string(port());
    // Said before any room exists, so a shared directory can clear what an earlier run listed at
    // this address. The answer is ignored, as there is nothing to list again.
    impl_->settings.directory->serverAlive(impl_->address);
    return true;
}

void RoomsServer::poll(int timeoutMs) {
    if (!impl_->host) return;
    ENetEvent ev;
    // One look at the socket (waiting up to `timeoutMs`) reads every
    // datagram that has come; the events after the first come from ENet's
    // queue without asking the socket again, and the answers go out
    // together in one flush at the end. Whatever comes meanwhile waits for
    // the next poll. At most a bounded number of events per poll, so one
    // poll ends.
    int got = enet_host_service(impl_->host, &ev, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    for (int n = 0; got > 0 && n < 10000; ++n) {
        impl_->event(ev);
        got = enet_host_check_events(impl_->host, &ev);
    }
    // Runs after the events, so a Hello read in this poll regains its seat even if the time has
    // just run out, and before the flush, which sends the resulting messages.
    impl_->expireSeats();
    enet_host_flush(impl_->host);
    impl_->window.fit();
    if (impl_->settings.directory->serverAlive(impl_->address))
        for (auto& [id, r] : impl_->rooms) impl_->publish(r);
}

void RoomsServer::stop() {
    if (!impl_->host) return;
    for (auto& [id, r] : impl_->rooms) impl_->settings.directory->withdraw(impl_->address, id);
    for (auto& [peer, c] : impl_->clients) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(impl_->host);
    // The full slot count must be back before the host is destroyed, because ENet walks that many
    // peers to free what they hold.
    impl_->window.release();
    enet_host_destroy(impl_->host);
    impl_->host = nullptr;
    impl_->clients.clear();
    impl_->rooms.clear();
}

bool RoomsServer::running() const { return impl_->host != nullptr; }
uint16_t RoomsServer::port() const { return impl_->host ? impl_->host->address.port : 0; }
// Counts connections, including those that have not greeted; a player whose connection is lost is
// not among them.
size_t RoomsServer::clientCount() const { return impl_->clients.size(); }
size_t RoomsServer::roomCount() const { return impl_->rooms.size(); }
const ServerCounters& RoomsServer::counters() const { return impl_->counters; }

// This server's rooms, closed and hidden ones too, built from the live state rather than asked of
// the directory.
std::vector<RoomListing> RoomsServer::listing() const {
    std::vector<RoomListing> out;
    for (auto& [id, r] : impl_->rooms) out.push_back(impl_->listingOf(r));
    return out;
}

}  // namespace fd::rooms
