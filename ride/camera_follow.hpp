// CameraFollow: a plain follow camera that keeps its start offsets in x and
// z from `target` and glides there every frame, keeping its own height.
#pragma once
#include "engine/component.hpp"

namespace fd {

// A plain follow camera, on a scene's camera object.
class CameraFollow : public Component {
public:
    Object* target = nullptr;
    float XOffset = 0;
    float ZOffset = 0;

    void onStart() override;
    void onUpdate(float dt) override;
};

}  // namespace fd
