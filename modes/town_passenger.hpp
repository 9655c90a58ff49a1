// "kyytilainen": the passenger riding pillion on a side-view moped (2D
// physics). The first touch throws it off: the joints that held the rider
// "katumies2" to the moped go, it gets heavy and falls, and 100 steps
// later it is gone.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class FallingPassenger : public Component {
public:
    static constexpr float kMass = 3;
    static constexpr float kGravityScale = 3;
    static constexpr float kLifetimeSteps = 100;

    int kerran = 0;    // 1 once it was thrown off
    float mytime = 0;  // physics steps since

    void onContact(const Contact& c) override;
    void onPhysicsStep() override;

private:
    void letGo();
};

}  // namespace fd
