// TailLight: the moped's tail light as a small 2D trigger body. Touching
// the road (tagged "maa") with it pays 200 coins for the stunt, once; the
// light then drops as a loose body and is gone 100 physics steps later.
#pragma once

#include "engine/component.hpp"

namespace fd {

// The tail light, on its own small object behind the moped.
class TailLight : public Component {
public:
    Object* soundBank = nullptr;  // the second effect bank "sound3"
    int touched = 0;              // 1 once touched: counting down to removal
    float stepsSinceTouch = 0;
    int coins = 0;                // the balance after the reward
    int stunts = 0;               // tail-to-ground stunts done, after this one
    int worldCode = 0;            // read when it starts

    static constexpr int kReward = 200;

    void onStart() override;
    void onTrigger(const Contact& c) override;
    void onPhysicsStep() override;
};

}  // namespace fd
