/*
 * Blends motion blur and tunnel vision over whatever the bound framebuffer already holds, each as
 * one triangle that covers the screen. Blur needs the previous picture, so apply() copies the
 * framebuffer into a history texture after blending and samples it on the next call. init() has to
 * build the program before apply() runs.
 */
#include "platform/gl/screen_effects.hpp"

#include <algorithm>

#include "platform/gl/shader_sources.hpp"

namespace fd::gl {

ScreenEffects::~ScreenEffects() {
    if (history_) glDeleteTextures(1, &history_);
}

bool ScreenEffects::init(std::string& error) {
    return program_.build(shaders::kScreenVertex, shaders::kScreenFragment, error);
}

void ScreenEffects::apply(GLuint emptyVao, int width, int height, const MotionBlur* blur, const TunnelVision* tunnel) {
    // A frame without blur drops the history, so blur that comes back later doesn't blend in a
    // stale picture.
    if (!blur) historyValid_ = false;
    if (!blur && !tunnel) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program_.uniform("uTex"), 0);
    glUniform1f(program_.uniform("uAspect"), float(width) / float(std::max(height, 1)));
    if (blur) {
        if (!history_ || historyW_ != width || historyH_ != height) {
            if (!history_) glGenTextures(1, &history_);
            glBindTexture(GL_TEXTURE_2D, history_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            historyW_ = width, historyH_ = height;
            // The new storage has no defined contents, so this frame only fills it and blending
            // starts on the next one.
            historyValid_ = false;
        }
        glBindTexture(GL_TEXTURE_2D, history_);
        if (historyValid_) {
            glUniform1i(program_.uniform("uMode"), 0);
            // The old picture's weight. At 0.5 a frame's share falls to 0.5, 0.25, 0.125; the 0.95
            // cap keeps it fading.
            glUniform1f(program_.uniform("uAmount"), std::clamp(blur->amount, 0.0f, 0.95f));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // The blended frame becomes the next frame's history.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        historyValid_ = true;
    }
    // Drawn after the copy, so the vignette stays out of the history and doesn't build up.
    if (tunnel) {
        glUniform1i(program_.uniform("uMode"), 1);
        glUniform1f(program_.uniform("uAmount"), std::clamp(tunnel->strength, 0.0f, 1.0f));
        glUniform3f(program_.uniform("uColor"), tunnel->color.r, tunnel->color.g, tunnel->color.b);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace fd::gl
