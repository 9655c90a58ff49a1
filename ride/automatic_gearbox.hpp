// AutomaticGearbox: the "Gears: Automatic" setting of the ride menu. For
// riders who want to learn the clutch launch first, it shifts up for them
// once the moped reaches the top of its gear's speed band. The launch, the
// clutch and the downshifts stay the rider's; the up and down buttons keep
// working. A shift goes through the same ShiftUp as the button, so it has
// the button's kick, lift or spin at the engine speed it is taken at.
#pragma once
#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;

// On the ride menu "gamemenu"; works on the player's moped "mopo".
class AutomaticGearbox : public Component {
public:
    // The gear's limit is the top of its band: the shift comes at this share
    // of it, before the limit's brake holds the moped back.
    static constexpr float kShiftAtLimitShare = 0.95f;

    bool on = false;  // read from the "gears" setting at the ride start

    void onStart() override;
    void onUpdate(float dt) override;

    // True when the moped is in a forward gear with a higher one above it,
    // the ride has started, the throttle is open, and the speed has reached
    // the top of the gear's band.
    static bool wantsUpshift(const BikeControl& bike);

private:
    Handle<BikeControl> bike_;
};

}  // namespace fd
