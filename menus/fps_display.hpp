// The frame-time readout (`FPSDisplay`): the frame time, smoothed by moving
// a tenth of the way to each new frame's time, as "16.7 ms (60 fps)" in red
// across the screen a third of the way down.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

class FPSDisplay : public Component {
public:
    float deltaTime = 0;  // the smoothed frame time, seconds

    void onStart() override;
    void onUpdate(float dt) override;

    // "{0:0.0} ms ({1:0.} fps)" for a frame time in seconds.
    static std::string readout(float frameSeconds);
};

}  // namespace fd
