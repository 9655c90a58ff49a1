// TimedRemoval: an object that takes itself away after a number of physics
// steps: one off the count per step, gone once it is below 1 (the 100th
// step from the default 100).
#pragma once
#include "engine/component.hpp"

namespace fd {

class TimedRemoval : public Component {
public:
    float steps = 100;  // counted down by one per physics step; gone below 1

    void onPhysicsStep() override;
};

}  // namespace fd
