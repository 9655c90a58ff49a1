/*
 * Speaks the rooms protocol to a server over one ENet connection and keeps a local copy of the
 * room for the game to read. Requests are encoded and flushed at once; poll() reads the socket,
 * applies the server's messages to the copy and queues callbacks, then delivers them to the
 * listeners last. Connecting runs from open() through ENet's connect event and a Hello to the
 * server's Welcome, and until that comes no room can be created or joined. Without regular polls
 * nothing arrives, no callback runs and no countdown ends.
 */
#include "platform/enet/rooms_client.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/enet/enet_library.hpp"
#include "platform/enet/rooms_protocol.hpp"

namespace fd {

namespace {

using namespace rooms;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The game's copy of a player's record, written over an older copy so
// that its storage serves again.
void copyInto(RoomPlayer& out, const Player& p) {
    out.actor = p.actor;
    out.nickname = p.nickname;
    out.score = p.score;
    out.active = p.active;
    out.properties.resize(p.properties.size());
    for (size_t i = 0; i < p.properties.size(); ++i) {
        out.properties[i].first = p.properties[i].key;
        out.properties[i].second = p.properties[i].value;
    }
}

RoomPlayer toGame(const Player& p) {
    RoomPlayer out;
    copyInto(out, p);
    return out;
}

NetObjectInfo toGame(const NetObject& o) {
    NetObjectInfo out;
    out.id = o.id;
    out.owner = o.owner;
    out.templateName = o.templateName;
    const ObjectState& s = o.state;
    out.state = {s.position, s.rotation, s.velocity, s.wheelSpin, s.riderPose, s.time};
    return out;
}

bool splitAddress(const std::string& address, std::string& host, uint16_t& port) {
    // The last colon splits host from port, so a host that itself contains colons stays whole.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = address.substr(0, colon);
    char* end = nullptr;
    const long p = std::strtol(address.c_str() + colon + 1, &end, 10);
    // An empty port parses as 0 and is refused by the range, and text after the digits, as in
    // "7000x", by the end check.
    if (*end != '\0' || p < 1 || p > 65535) return false;
    port = static_cast<uint16_t>(p);
    return true;
}

class EnetRoomsClient : public RoomsClient {
public:
    EnetRoomsClient(Runtime& rt, RoomsConfig config) : rt_(rt), config_(std::move(config)) {}
    // A game that ends tells the server at once; the seat is then kept for
    // the room's time-to-live as for any lost connection.
    ~EnetRoomsClient() override {
        if (host_ && peer_) {
            // ENet resets the peer inside this call, so peer_ is cleared to keep closeHost() from
            // resetting it again.
            enet_peer_disconnect_now(peer_, 0);
            peer_ = nullptr;
        }
        closeHost();
    }

    // ---- the connection ----
    void connect() override { open(0); }
    void disconnect() override {
        if (!host_) return;
        if (peer_) {
            enet_peer_disconnect(peer_, 0);
            // A queued disconnect goes out with this flush; closeHost() destroys the host next,
            // and anything still queued with it.
            enet_host_flush(host_);
        }
        closeHost();
        clearRoom();
        greeted_ = false;
        // With the token forgotten, a later reconnectAndRejoin() greets the server with 0, as a
        // first connect does.
        token_ = 0;
        queue([](RoomsListener& l) { l.onDisconnected(); });
    }
    void reconnectAndRejoin() override {
        const uint32_t token = token_;
        if (host_) closeHost();
        greeted_ = false;
        open(token);
    }
    bool connected() const override { return greeted_; }
    void setNickname(const std::string& name) override {
        // Kept cut to the length the encoder accepts; before the greeting it is just stored, and
        // Hello carries it.
        nickname_ = name.substr(0, kMaxText);
        if (greeted_) send(textMessage(Type::SetNickname, nickname_));
    }
    const std::string& nickname() const override { return nickname_; }
    void joinLobby() override { inLobby_ = true; }
    void leaveLobby() override { inLobby_ = false; }
    bool inLobby() const override { return inLobby_ && greeted_; }

    // ---- rooms ----
    void createRoom(const std::string& name, const RoomOptions& options) override {
        if (!greeted_ || inRoom_) return;
        Message m = textMessage(Type::CreateRoom, name.substr(0, kMaxText));
        m.a = std::clamp(options.maxPlayers, kMinPlayers, kMaxPlayers);
        // The limits hold whatever the caller asks: a playerTtlMs of 90000 is sent as 60000, a
        // negative one as 0.
        m.b = std::clamp(options.playerTtlMs, 0, 60000);
        send(m);
    }
    void joinRandomRoom() override {
        if (greeted_ && !inRoom_) send(message(Type::JoinRandom));
    }
    void leaveRoom() override {
        if (!inRoom_) return;
        send(message(Type::LeaveRoom));
        // The room is left locally at once, so onLeftRoom is queued without waiting for the
        // server's answer.
        clearRoom();
    }
    bool inRoom() const override { return inRoom_; }
    const std::string& roomName() const override { return room_.name; }
    void setRoomOpen(bool open) override { sendFlags(open, room_.visible); }
    void setRoomVisible(bool visible) override { sendFlags(room_.open, visible); }
    bool roomOpen() const override { return room_.open; }
    bool roomVisible() const override { return room_.visible; }

    // ---- players ----
    const std::vector<RoomPlayer>& players() const override { return players_; }
    const RoomPlayer* localPlayer() const override { return find(room_.you); }
    int localActor() const override { return inRoom_ ? room_.you : 0; }
    bool isMasterClient() const override { return inRoom_ && room_.master == room_.you; }
    int playerCount() const override { return static_cast<int>(players_.size()); }
    // This only asks: the local record changes when a PlayerChanged message arrives and goes
    // through upsert().
    void setProperty(const std::string& key, const RoomValue& value) override {
        if (!inRoom_) return;
        Message m = message(Type::SetProperty);
        m.actor = room_.you;
        m.key = key.substr(0, kMaxText);
        m.value = value;
        if (auto* s = std::get_if<std::string>(&m.value)) *s = s->substr(0, kMaxText);
        send(m);
    }
    void setScore(int score) override {
        if (!inRoom_) return;
        Message m = message(Type::SetScore);
        m.actor = room_.you;
        m.a = score;
        send(m);
    }

    // ---- scenes and the countdown ----
    void setAutomaticSceneSync(bool on) override { sceneSync_ = on; }
    void loadSceneForAll(const std::string& sceneName) override {
        if (isMasterClient()) send(textMessage(Type::LoadScene, sceneName));
    }
    void startCountdown(float seconds) override {
        if (!isMasterClient()) return;
        Message m = message(Type::StartCountdown);
        // Seconds are held to 0 through 60 and sent as milliseconds: 2.5 becomes 2500, 90 becomes
        // 60000.
        m.a = static_cast<int32_t>(std::clamp(seconds, 0.0f, 60.0f) * 1000);
        send(m);
    }
    bool countdownRunning() const override { return countdownEnd_.has_value(); }

    // ---- networked objects ----
    int spawn(const std::string& templateName, const Vec3& position, const Quat& rotation) override {
        if (!inRoom_) return 0;
        // Counts 1 to 999 and then starts again at 1, so the id stays within the actor's own
        // thousand: actor 3 gets 3001 to 3999.
        nextObject_ = nextObject_ % 999 + 1;
        Message m = message(Type::Spawn);
        m.object.id = room_.you * 1000 + nextObject_;
        m.object.owner = room_.you;
        m.object.templateName = templateName.substr(0, kMaxText);
        m.object.state.position = position;
        m.object.state.rotation = rotation;
        send(m);
        // Recorded here so sendState() accepts the id without waiting for the server.
        own_.push_back(m.object.id);
        return m.object.id;
    }
    void sendState(int id, const NetState& s) override {
        if (!inRoom_ || !ownsObject(id)) return;
        Message m = message(Type::State);
        m.object.id = id;
        m.object.owner = room_.you;
        m.object.state = {s.position, s.rotation, s.velocity, s.wheelSpin, s.riderPose, s.time};
        // The next state replaces a lost one, so this goes unreliably on the state channel and is
        // not resent.
        send(m, false);
    }
    void removeOwnObjects() override {
        if (!inRoom_) return;
        send(message(Type::RemoveOwnObjects));
        own_.clear();
    }
    bool ownsObject(int id) const override { return std::find(own_.begin(), own_.end(), id) != own_.end(); }

    // ---- callbacks ----
    void addListener(RoomsListener* l) override {
        if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
    }
    void removeListener(RoomsListener* l) override { std::erase(listeners_, l); }

    void poll() override {
        // The local server gets its turn before the client's socket is read, so what it sends in
        // that turn can already be taken in by this poll.
        if (config_.serviceLocalServer && localServer_) config_.serviceLocalServer();
        if (host_) service();
        if (countdownEnd_ && nowMs() >= *countdownEnd_) {
            // Cleared before the callback is queued, so the expiry is told once and
            // countdownRunning() is already false when listeners hear it.
            countdownEnd_.reset();
            queue([](RoomsListener& l) { l.onCountdownExpired(); });
        }
        deliver();
    }

private:
    using Callback = std::function<void(RoomsListener&)>;

    // Starts a connection and returns without waiting for it; service() sees the outcome later. A
    // failure on the spot is told through onDisconnected, and a host that already exists makes the
    // call do nothing.
    void open(uint32_t token) {
        if (host_) return;
        if (!enetLibrary()) return failConnect("ENet could not be initialised");
        // A redirect outranks the configured address, so reconnectAndRejoin() goes back to the
        // server that holds the room.
        std::string address = redirect_.empty() ? config_.address : redirect_;
        if (address.empty()) {
            if (!config_.startLocalServer) return failConnect("no rooms server configured");
            if (localAddress_.empty()) {
                std::string error;
                localAddress_ = config_.startLocalServer(error);
                if (localAddress_.empty()) return failConnect(error);
                localServer_ = true;
            }
            address = localAddress_;
        }
        std::string hostName;
        uint16_t port = 0;
        ENetAddress addr{};
        if (!splitAddress(address, hostName, port) || enet_address_set_host(&addr, hostName.c_str()) != 0)
            return failConnect("not a rooms address: " + address);
        addr.port = port;
        host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
        if (!host_) return failConnect("no socket for the rooms client");
        host_->maximumPacketSize = 4096;
        peer_ = enet_host_connect(host_, &addr, kChannels, 0);
        if (!peer_) {
            // Frees the host again, or the next open() would find it and return.
            closeHost();
            return failConnect("cannot reach " + address);
        }
        // Kept for the Hello, which can be sent only once ENet reports the connection.
        helloToken_ = token;
    }
    void failConnect(const std::string& why) {
        logLine("rooms: " + why);
        queue([](RoomsListener& l) { l.onDisconnected(); });
    }
    void closeHost() {
        if (!host_) return;
        // Resetting drops the peer without telling the server, so callers that want to say goodbye
        // do it beforehand.
        if (peer_) enet_peer_reset(peer_);
        enet_host_destroy(host_);
        host_ = nullptr;
        peer_ = nullptr;
    }
    void clearRoom() {
        const bool was = inRoom_;
        inRoom_ = false;
        room_ = Room{};
        players_.clear();
        own_.clear();
        countdownEnd_.reset();
        if (was) queue([](RoomsListener& l) { l.onLeftRoom(); });
    }

    void send(const Message& m, bool reliable = true) {
        if (!peer_) return;
        MessageBytes bytes;
        const size_t size = encode(m, bytes);
        // A message that does not fit or breaks a field limit encodes to 0 bytes and is dropped
        // without a word.
        if (size == 0) return;
        ENetPacket* p = enet_packet_create(bytes.data(), size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!p) return;
        if (enet_peer_send(peer_, reliable ? kReliableChannel : kStateChannel, p) != 0) {
            // ENet takes over the packet only when the send succeeds; otherwise it is still ours
            // to free.
            enet_packet_destroy(p);
            return;
        }
        // Out at once, not at the next poll a frame later.
        enet_host_flush(host_);
    }
    void sendFlags(bool open, bool visible) {
        if (!isMasterClient()) return;
        Message m = message(Type::SetRoomFlags);
        m.a = open;
        m.b = visible;
        send(m);
    }

    // One look at the socket reads every datagram that has come; the
    // events after the first come from ENet's queue without asking the
    // socket again (anything later waits for the next poll).
    void service() {
        ENetEvent ev;
        int got = enet_host_service(host_, &ev, 0);
        for (int n = 0; got > 0 && n < 1000; ++n) {
            event(ev);
            // Handling an event can close the host, as a disconnect does, and ENet must not be
            // asked about a destroyed one.
            if (!host_) return;
            got = enet_host_check_events(host_, &ev);
        }
        enet_host_flush(host_);
    }
    void event(const ENetEvent& ev) {
        if (ev.type == ENET_EVENT_TYPE_CONNECT) {
            Message hello = textMessage(Type::Hello, nickname_);
            hello.number = helloToken_;
            send(hello);
        } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            const bool ok = decode(ev.packet->data, ev.packet->dataLength, in_);
            // Decoding has copied what it needs into in_, so the packet can go before the message
            // is acted on.
            enet_packet_destroy(ev.packet);
            if (ok) received(in_);
        } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet has already reset this peer, so closeHost() must not do it again. token_ stays,
            // which lets reconnectAndRejoin() ask for the old seat.
            peer_ = nullptr;
            closeHost();
            greeted_ = false;
            clearRoom();
            queue([](RoomsListener& l) { l.onDisconnected(); });
        }
    }

    void received(const Message& m) {
        switch (m.type) {
            case Type::Welcome: {
                // A server that returns the token it was offered has recognised the player: Hello
                // with 77 answered by 77 is a rejoin and queues no onConnected, while 77 answered
                // by 91 is a new connection and does.
                const bool rejoining = helloToken_ != 0 && helloToken_ == m.number;
                token_ = m.number;
                greeted_ = true;
                inLobby_ = true;
                if (!rejoining) queue([](RoomsListener& l) { l.onConnected(); });
                // Set by a redirect: the room named by the first server is joined once the second
                // one has greeted us.
                if (pendingRoom_) {
                    Message join = message(Type::JoinRoom);
                    join.a = pendingRoom_;
                    pendingRoom_ = 0;
                    send(join);
                }
                break;
            }
            case Type::Joined:
                room_ = m.room;
                inRoom_ = true;
                players_.clear();
                for (const Player& p : m.room.players) players_.push_back(toGame(p));
                queue([](RoomsListener& l) { l.onJoinedRoom(); });
                // Queued after onJoinedRoom, so listeners know the room before its objects appear.
                // Objects under the player's own actor number are skipped.
                for (const NetObject& o : m.room.objects)
                    if (o.owner != room_.you) {
                        NetObjectInfo info = toGame(o);
                        queue([info](RoomsListener& l) { l.onObjectSpawned(info); });
                    }
                break;
            case Type::JoinFailed: queue([](RoomsListener& l) { l.onJoinRandomFailed(); }); break;
            case Type::Redirect: {
                // The room is on another server of the shared lobby.
                redirect_ = m.text;
                pendingRoom_ = m.a;
                const std::string keepName = nickname_;
                closeHost();
                greeted_ = false;
                nickname_ = keepName;
                // Greets the other server as a newcomer, with token 0; its Welcome then sends the
                // waiting join.
                open(0);
                break;
            }
            case Type::PlayerEntered: {
                // The capture copies the record, since a reference into players_ would not outlast
                // a later change of the vector.
                queue([p = upsert(m.players[0])](RoomsListener& l) { l.onPlayerEntered(p); });
                break;
            }
            case Type::PlayerLeft: {
                auto it = std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& p) { return p.actor == m.actor; });
                if (it == players_.end()) break;
                RoomPlayer gone = *it;
                players_.erase(it);
                queue([gone](RoomsListener& l) { l.onPlayerLeft(gone); });
                break;
            }
            case Type::PlayerChanged: {
                // The listeners hear the record as it was at this change,
                // even when another change of it comes in the same poll.
                queue([p = upsert(m.players[0]), key = m.key](RoomsListener& l) { l.onPlayerPropertiesUpdated(p, key); });
                break;
            }
            case Type::MasterChanged: {
                room_.master = m.actor;
                const int actor = m.actor;
                queue([actor](RoomsListener& l) { l.onMasterClientSwitched(actor); });
                break;
            }
            case Type::RoomFlags:
                room_.open = m.a != 0;
                room_.visible = m.b != 0;
                break;
            case Type::LoadScene:
                if (sceneSync_) {
                    const std::string name = m.text;
                    // Queued as a one-time action rather than a callback, so the scene loads once
                    // however many listeners there are, and after the news that came before it.
                    queue({}, [this, name] { rt_.loadScene(name); });
                }
                break;
            case Type::Countdown: {
                // The end the server stamped, less half the round trip the
                // message took to come.
                const long long halfTrip = peer_ ? peer_->roundTripTime / 2 : 0;
                // With 3000 ms left and a round trip of 80 ms, the end is set 2960 ms from now;
                // half a trip longer than the time left gives an end of now.
                countdownEnd_ = nowMs() + std::max(0LL, m.a - halfTrip);
                break;
            }
            case Type::Spawned: {
                NetObjectInfo info = toGame(m.object);
                queue([info](RoomsListener& l) { l.onObjectSpawned(info); });
                break;
            }
            case Type::State: {
                NetObjectInfo info = toGame(m.object);
                queue([info](RoomsListener& l) { l.onObjectState(info); });
                break;
            }
            case Type::Removed: {
                const int id = m.actor;
                queue([id](RoomsListener& l) { l.onObjectRemoved(id); });
                break;
            }
            case Type::LeftRoom: break;  // already out since leaveRoom
            case Type::Refused: lastRefusal_ = m.text; break;
            default: break;
        }
    }

    const RoomPlayer* find(int actor) const {
        for (const RoomPlayer& p : players_)
            if (p.actor == actor) return &p;
        return nullptr;
    }
    // The reference lasts until players_ next changes, so callers copy the record straight away.
    const RoomPlayer& upsert(const Player& p) {
        for (RoomPlayer& q : players_)
            if (q.actor == p.actor) {
                copyInto(q, p);
                return q;
            }
        players_.push_back(toGame(p));
        return players_.back();
    }

    // Callbacks wait for the end of the poll, so a listener never hears of
    // a change in the middle of the client's own bookkeeping.
    void queue(Callback each, std::function<void()> once = {}) { pending_.push_back({std::move(each), std::move(once)}); }
    void deliver() {
        while (!pending_.empty()) {
            std::vector<std::pair<Callback, std::function<void()>>> batch;
            // Taking the list away first lets a callback queue more news, as leaveRoom() does; the
            // outer loop delivers that in the same poll, after this batch.
            batch.swap(pending_);
            for (auto& [each, once] : batch) {
                if (once)
                    once();
                else
                    tell(each);
            }
            // The storage serves the next poll's callbacks.
            batch.clear();
            if (pending_.empty()) pending_.swap(batch);
        }
    }
    // A listener may leave while others hear the same news: each hears it
    // only while it still listens.
    void tell(const Callback& each) {
        // Up to 16 listeners are copied onto the stack without an allocation. The copy is what
        // lets listeners_ change during the calls; one added meanwhile first hears the next
        // callback.
        constexpr size_t kOnStack = 16;
        RoomsListener* onStack[kOnStack];
        std::vector<RoomsListener*> onHeap;
        RoomsListener** now = onStack;
        const size_t n = listeners_.size();
        if (n > kOnStack) {
            onHeap = listeners_;
            now = onHeap.data();
        } else {
            std::copy(listeners_.begin(), listeners_.end(), onStack);
        }
        for (size_t i = 0; i < n; ++i)
            if (std::find(listeners_.begin(), listeners_.end(), now[i]) != listeners_.end()) each(*now[i]);
    }

    Runtime& rt_;
    RoomsConfig config_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::string localAddress_;
    bool localServer_ = false;
    std::string redirect_;
    // 0 when no redirected join is waiting.
    int pendingRoom_ = 0;
    // True from Welcome until the connection ends; ENet being connected is not enough.
    bool greeted_ = false;
    bool inLobby_ = false;
    // token_ is the one the server last gave, helloToken_ the one offered in the current
    // connection's Hello.
    uint32_t token_ = 0, helloToken_ = 0;
    std::string nickname_;
    bool inRoom_ = false;
    Room room_;
    std::vector<RoomPlayer> players_;
    std::vector<int> own_;
    int nextObject_ = 0;
    bool sceneSync_ = false;
    // On the clock of nowMs(); empty when no countdown runs.
    std::optional<long long> countdownEnd_;
    std::string lastRefusal_;
    std::vector<RoomsListener*> listeners_;
    // Each entry holds either a callback for the listeners or a one-time action, which wins when
    // set.
    std::vector<std::pair<Callback, std::function<void()>>> pending_;
    Message in_;  // the message being read
};

}  // namespace

std::unique_ptr<RoomsClient> createEnetRoomsClient(Runtime& rt, RoomsConfig config) {
    return std::make_unique<EnetRoomsClient>(rt, std::move(config));
}

}  // namespace fd
