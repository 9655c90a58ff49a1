// RideStatistics on "ridestatistics" in the ride scene: counts what the
// player's moped "mopo" does into the lifetime statistics the achievements
// read (docs/statistics.md has the rule of each):
// - "totalwheelies": wheelie metres of every ride; "myrecord2": the most
//   wheelie metres of one ride;
// - "fliprecord" and "donutsrecord" (StuntCounter), and "stuntsrecord":
//   every flip, every donut and every wheelie of kStuntWheelie metres;
// - "challengeopened": challenges a win opened for the first time.
// Each change is saved the step it happens, as one batch.
#pragma once
#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "progress/stunt_counter.hpp"
#include "state/save_keys.hpp"

namespace fd {

class BikeControl;
class Store;

class RideStatistics : public Component {
public:
    static constexpr float kStuntWheelie = 10;  // metres: a wheelie this long is a stunt

    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate(float dt) override;

private:
    void countWheelies(const BikeControl& bike);
    Handle<BikeControl> bike_;
    StuntCounter stunts_;
    float wheeliesSeen_ = 0;  // the ride's wheelie metres already counted
    int worldCode_ = 0;
    BuiltIntKey nextOpen_;  // the key that opens the challenge after this one
    bool nextWasOpen_ = true;  // the challenge after this one was open at the start
};

// Hook for the time attack: one lap of its circuit driven. Counts it into
// "lapsrecord" and "laprecord" together.
void countLap(Store& store);

}  // namespace fd
