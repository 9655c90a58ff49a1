// A turntable under something on show (`renderpyoritys`): while it is
// switched on, its object turns half a degree about its own vertical axis
// every frame.
#pragma once
#include "engine/component.hpp"

namespace fd {

class Turntable : public Component {
public:
    static constexpr float kDegreesPerFrame = 0.5f;
    int spinning = 1;  // `pyorii_`: 1 turns, 0 stands still

    void onUpdate(float dt) override;
};

}  // namespace fd
