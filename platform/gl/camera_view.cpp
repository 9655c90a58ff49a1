/*
 * Builds the matrices for a camera and picks the camera a scene draws with.
 */
#include "platform/gl/camera_view.hpp"

#include <algorithm>

namespace fd::gl {

CameraView cameraView(const Vec3& position, const Quat& rotation, const Camera& c, float aspect) {
    CameraView v;
    v.position = position;
    v.rotation = rotation.normalized();
    // The floors on both planes, and the fallback aspect of 1, keep the projection from dividing
    // by zero: near 0 and far 0 become 0.001 and 0.011.
    v.nearClip = std::max(c.nearClipPlane, 0.001f);
    v.farClip = std::max(c.farClipPlane, v.nearClip + 0.01f);
    aspect = aspect > 0 ? aspect : 1;
    v.view = viewMatrix(v.position, v.rotation);
    v.projection = c.orthographic ? orthographic(c.orthographicSize * aspect, c.orthographicSize, v.nearClip, v.farClip)
                                  : perspective(std::clamp(c.fieldOfView, 1.0f, 179.0f), aspect, v.nearClip, v.farClip);
    // The view is applied to a point first, then the projection.
    v.viewProjection = v.projection * v.view;
    return v;
}

Camera* findSceneCamera(Scene& scene) {
    // A disabled "Main Camera" falls through to the search below.
    if (Object* o = scene.find("Main Camera"))
        if (Camera* c = o->get<Camera>(); c && c->enabled()) return c;
    for (Camera* c : scene.findComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace fd::gl
