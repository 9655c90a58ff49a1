// The view and projection of a scene camera.
#pragma once
#include "platform/gl/matrix.hpp"
#include "platform/render.hpp"

namespace fd::gl {

struct CameraView {
    Mat4 view, projection, viewProjection;
    Vec3 position;
    Quat rotation;
    float nearClip = 0.3f, farClip = 1000;
};

// A camera at `position` turned by `rotation` (looking along its +z) with
// the settings of `camera`; aspect is width / height.
CameraView cameraView(const Vec3& position, const Quat& rotation, const Camera& camera, float aspect);
// The camera the scene draws with: "Main Camera" when it has a Camera,
// else the first live Camera; nullptr when there is none.
Camera* findSceneCamera(Scene& scene);

}  // namespace fd::gl
