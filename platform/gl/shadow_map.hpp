// The sun's shadow map: a depth texture seen from the light with an
// orthographic box that follows the camera.
#pragma once
#include <GL/glew.h>

#include "platform/gl/matrix.hpp"

namespace fd::gl {

// World to the light's clip space for a box of `radius` round `centre`,
// looking along the light's rotation. The box moves in whole shadow-map
// texels so shadows do not crawl as the camera moves.
Mat4 shadowMatrix(const Quat& lightRotation, const Vec3& centre, float radius, int resolution);

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map as the render target at `resolution` (made on demand).
    void begin(int resolution);
    GLuint texture() const { return tex_; }
    int resolution() const { return size_; }

private:
    GLuint fbo_ = 0, tex_ = 0;
    int size_ = 0;
};

}  // namespace fd::gl
