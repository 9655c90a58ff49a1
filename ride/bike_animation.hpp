// BikeAnimation: the rider figure "Player" on the moped. It ends the ride
// with the fall (the rag-doll swap, the wheels flying off, the moped slowed
// to a stop, the sounds silenced and the in-ride menu four seconds later),
// pauses the ride on the back key and keeps the rider seated on the body.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class AudioSource;
class BikeControl;
class RigidBody;

// The rider, on the moped's "Player".
class BikeAnimation : public Component {
public:
    Object* myBike = nullptr;   // the moped; found up the parent chain when unset
    Object* player = nullptr;   // the animated rider (this object when unset)
    AudioSource* crashSound = nullptr;
    int fell = 0;             // the fall has happened
    int countingDown = 0;     // counting down to the menu
    float stepsSinceFall = 0;
    int levelEnd = 0;         // 1, 2, 3: a rewarded level end
    int coins = 0;
    float timer = 0;
    int expFactor = 1;
    bool grounded = true;
    float measure = 0.1f;
    int drifting = 0;

    // Links of the moped found at creation.
    BikeControl* bikeControl = nullptr;
    RigidBody* bikeBody = nullptr;

    // Physics steps from the fall to the menu.
    static constexpr int kMenuDelaySteps = 200;
    // Force pushing each loose wheel along the rider's right axis.
    static constexpr float kWheelPush = 10;

    void kaatuunytt();      // the rider falls off
    void katumieskaatuu();  // the fall itself, once
    void driftaany() { drifting = 1; }
    void eidriftaa() { drifting = 0; }
    void DisableRagdoll(bool) {}
    // The back key's pause: the ride freezes until the menu resumes it.
    void pause();

    void onCreated() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void linkBike();
    void silenceTurbo();
    void silenceEngine();
    void looseWheels();
    void throwRagdoll();
    void rewardLevelEnd();
    void showMenu();
};

}  // namespace fd
