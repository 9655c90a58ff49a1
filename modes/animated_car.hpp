// Vehicles and machines that move only near the moped: an animated car on
// a looping path that runs while the moped is within 150, and the path
// animation that moves it.
#pragma once
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace fd {

class BikeControl;

// The animator of the town's moving things: drives its object round a
// closed loop of points at `speed` units per second (or, with no points,
// turns it about its own z at `spinRate` degrees per second, a turbine's
// rotor). `speedScale` scales both; it runs only while enabled.
class PathAnimation : public Component {
public:
    std::vector<Vec3> points;  // local to the parent, in order round the loop
    float speed = 8;
    float spinRate = 90;
    float speedScale = 1;

    // Puts the object at the normalised time t (0..1) of one lap.
    void setNormalizedTime(float t);
    float normalizedTime() const { return length() > 0 ? travelled_ / length() : 0; }
    float length() const;

    void onUpdate(float dt) override;

private:
    void place();
    float travelled_ = 0;
};

// "animcar": its animation runs while the moped is within 150.
class AnimatedCar : public Component {
public:
    int isgoing = 0;
    float distancee = 0;
    Handle<BikeControl> mopo;
    float animationstartposition = 0;  // set in the scene
    PathAnimation* animator = nullptr;
    int ready2 = 1;

    static constexpr float kRange = 150;

    void findmopo();    // after 0.7 s, and again when the moped was gone
    void checkifgo();   // every 3 s, first after 2 s
    void findparts2();  // no caller in the game: off for 1.7 s
    void onCreated() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void backOn();
};

// "animhiastaja": the wind turbine turns at a fifth of its speed.
class WindTurbine : public Component {
public:
    static constexpr float kSpeed = 0.2f;
    void onCreated() override;
};

}  // namespace fd
