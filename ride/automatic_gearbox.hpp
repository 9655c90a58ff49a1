// AutomaticGearbox: the "Gears: Automatic" setting of the ride menu. For
// riders who want to learn the clutch launch first, it shifts up for them
// at the top of the engine's kick band: a change up between 2800 and 5000
// rpm kicks the moped forwards, above 5000 it lifts the front wheel or
// spins the tyre instead, so the box changes up once the engine passes
// 4500. The launch, the clutch and the downshifts stay the rider's; the up
// and down buttons keep working. A shift goes through the same ShiftUp as
// the button.
#pragma once
#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;

// On the ride menu "gamemenu"; works on the player's moped "mopo".
class AutomaticGearbox : public Component {
public:
    // Engine speed at which the box changes up: near the top of the kick
    // band, with room for the climb of a step or two.
    static constexpr float kShiftRpm = 4500;

    bool on = false;  // read from the "gears" setting at the ride start

    void onStart() override;
    void onUpdate(float dt) override;

    // True when the moped is in a forward gear with a higher one above it,
    // the ride has started, the throttle is open and the engine has reached
    // kShiftRpm.
    static bool wantsUpshift(const BikeControl& bike);

private:
    Handle<BikeControl> bike_;
};

}  // namespace fd
