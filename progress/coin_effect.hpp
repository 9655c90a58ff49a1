// The coin effect: a floating reward text (or any short-lived effect) that
// counts its age in physics steps and removes its object once the age
// exceeds its lifetime, so after 51 steps with the default lifetime.
#pragma once
#include "engine/component.hpp"

namespace fd {

class CoinEffect : public Component {
public:
    float mytime = 0;   // age, physics steps
    float maxtime = 50; // lifetime, physics steps

    void onPhysicsStep() override;
};

}  // namespace fd
