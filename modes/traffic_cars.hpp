// Traffic that keeps the road from running empty: a car that jumps ahead
// of the moped once the moped has passed it, and one that jumps back
// behind it. Both find the moped "mopo" after a short delay, once it has
// been spawned.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;

namespace traffic {
constexpr float kLeap = 350;         // how far ahead or behind a car reappears
constexpr float kAheadSpeed = 25;    // units per second along the car's own x
constexpr float kPassedBy = 20;      // the moped this far beyond the car: the car jumps ahead
constexpr float kBehindStep = -0.4f; // units per physics step along the car's own x
constexpr float kLeftBehind = 50;    // the moped this far behind the car: the car jumps back
constexpr float kWheelTurn = -5;     // degrees per physics step about the wheels' x
}  // namespace traffic

// Turns children 4, 1, 2 and 3 of the first child of `car` by `degrees`
// about their own axis `axis` (0 x, 2 z): the wheels of a car model.
void turnCarWheels(Object& car, float degrees, int axis);

// "car": drives along its own x and reappears 350 ahead of the moped.
class AheadCar : public Component {
public:
    Handle<BikeControl> mopo;
    float distancetomopo = 0;
    int ready = 0;

    void findmopo();  // after 1 s
    void onCreated() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;
};

// "car2": creeps back along its own x and reappears 350 behind the moped.
class BehindCar : public Component {
public:
    Handle<BikeControl> mopo;
    int ready = 0;

    void findmopo();   // after 3 s
    void checkback();  // every second, first after 3 s
    void onCreated() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
