// The mopeds of the online race as the network carries them.
//
// NetworkedMoped sits on this player's own moped and sends its state (place,
// turn, velocity, wheel spin, the rider's lean) 20 times a second.
// RemoteMoped sits on the copy of another player's moped: no riding, no
// body and no figures of this device, only the transform the network
// brings, played back a little behind the newest state and interpolated
// between the two states around that moment (carried on by the velocity
// when the states stop coming).
#pragma once
#include <deque>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "platform/rooms.hpp"

namespace fd {

class BikeControl;
class RigidBody;
class Scene;

// The states of one remote object, oldest first, and the pose between them.
class StateBuffer {
public:
    static constexpr float kDelay = 0.1f;         // play back this far behind the newest state
    static constexpr float kCatchUp = 0.5f;       // further behind than this: jump
    static constexpr size_t kKept = 32;

    void push(const NetState& s);
    // Advances the playback clock by `dt` and gives the pose at it.
    NetState advance(float dt);
    bool empty() const { return states_.empty(); }

private:
    std::deque<NetState> states_;
    float playback_ = 0;
    bool started_ = false;
};

class NetworkedMoped : public Component {
public:
    static constexpr float kSendInterval = 1.0f / 20;
    int id = 0;  // the rooms service's id of this moped

    void onUpdate(float dt) override;

private:
    float sinceSent_ = kSendInterval;
};

class RemoteMoped : public Component {
public:
    int id = 0;
    int owner = 0;
    Object* rearWheel = nullptr;
    Object* frontWheel = nullptr;
    Object* body = nullptr;  // pitched by the wheelie, as on the rider's own device

    void take(const NetState& s) { buffer_.push(s); }
    void onUpdate(float dt) override;

private:
    StateBuffer buffer_;
};

// Builds the copy of another player's moped from its template at the place
// the network gives: the riding, the body and the wheel contacts are taken
// off, and every part is renamed so that no lookup of this player's moped
// finds it. Null when the template is unknown.
Object* spawnRemoteMoped(Scene& s, const NetObjectInfo& info);

}  // namespace fd
