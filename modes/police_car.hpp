// The police car "policecar": it waits at its place until a fast or
// wheelieing moped comes near, then chases it over the navigation mesh with
// the siren on. Close enough and the rider falls; far enough and the chase
// is over.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace fd {

class AudioSource;
class BikeControl;
class NavAgent;

namespace police {

constexpr float kChaseRange = 150;    // a moped this far away is let go
constexpr float kCatchDistance = 2;   // this close and the rider falls
constexpr float kSpeedLimit = 70;     // faster than this is chased
constexpr float kWheelieLimit = 10;   // a front wheel higher than this too
constexpr float kLoudest = 0.5f;
// Where the car waits for the first chase, on the z = -226 street.
constexpr Vec3 kWaitingPoint{316, -4.83f, -226};

// What a check does with the chase: ends it (the moped is out of range),
// starts it (a fast or wheelieing moped in range) or leaves it as it is.
enum class Check { Stop, Start, Keep };
Check check(float distance, float speed, float wheelie);

// The siren's volume at `distance` given the volume it has now: louder by a
// hundredth per unit closer than 50, held at the loudest once it got there.
// At 50 and beyond the value is 0 or below, which is silent.
float sirenVolume(float distance, float current);

}  // namespace police

// On the police car, whose first child carries the four wheels as its
// children 1 to 4; the car has its navigation agent and its siren.
class PoliceCar : public Component {
public:
    NavAgent* agent = nullptr;
    AudioSource* siren = nullptr;
    Handle<BikeControl> kohde;  // the chased moped, "mopo"
    float volumevoima2 = 0;     // the siren's volume
    float distance = 0;         // last distance to the moped
    int isgoing = 0;            // 1 while chasing
    int ready2 = 1;             // 1 while the car may chase

    // After 1 s: the moped is found and the car jumps to its waiting point.
    void findparts();
    // Starts or stops the chase (first after 2 s, then every 3 s).
    void checkifgo();
    // Takes the car off the chase for 3 s, then back to its waiting point.
    void findparts2();
    void warrppii();

    void onCreated() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void backToWaitingPoint();  // the timed end of findparts2
    void findMoped();
    void warpToWaitingPoint();
    void setSirenVolume();
};

}  // namespace fd
