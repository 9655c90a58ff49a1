/*
 * Computes the light's world-to-clip matrix and manages the depth texture that casters are drawn
 * into. The resolution given to shadowMatrix() should match the one given to begin(), because the
 * snapping step is one texel of that map.
 */
#include "platform/gl/shadow_map.hpp"

#include <cmath>

namespace fd::gl {

Mat4 shadowMatrix(const Quat& lightRotation, const Vec3& centre, float radius, int resolution) {
    Mat4 view = viewMatrix({}, lightRotation);
    Vec3 c = view.transformPoint(centre);
    // World size of one texel: radius 60 at 1024 gives about 0.117, so a light-space x of 1.0
    // snaps down to 0.9375.
    float texel = 2 * radius / float(resolution > 0 ? resolution : 1);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Mat4 shift;  // centre the box on the snapped focus point
    shift.at(0, 3) = -c.x;
    shift.at(1, 3) = -c.y;
    shift.at(2, 3) = -c.z;
    // Depth reaches well behind the focus so tall casters upwind still count.
    return orthographic(radius, radius, -radius * 3, radius * 2) * shift * view;
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
}

void ShadowMap::begin(int resolution) {
    if (!fbo_ || resolution != size_) {
        if (!tex_) glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow lookup then returns the result of the depth comparison, not the depth
        // itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
        // There is no colour attachment, so colour output is switched off for this framebuffer.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        size_ = resolution;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // The clear obeys the depth mask, so depth writes must be on here. The framebuffer and
    // viewport stay set for the caller to replace.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace fd::gl
