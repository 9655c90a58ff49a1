// The camera's full-screen effects, drawn over the finished 3D frame:
// motion blur keeps a share of the previous frame, tunnel vision darkens
// the edges.
#pragma once
#include <GL/glew.h>

#include <string>

#include "platform/gl/program.hpp"
#include "platform/render.hpp"

namespace fd::gl {

class ScreenEffects {
public:
    ScreenEffects() = default;
    ~ScreenEffects();
    ScreenEffects(const ScreenEffects&) = delete;
    ScreenEffects& operator=(const ScreenEffects&) = delete;

    bool init(std::string& error);
    // Works on the bound framebuffer; null effects are off.
    void apply(GLuint emptyVao, int width, int height, const MotionBlur* blur, const TunnelVision* tunnel);

private:
    Program program_;
    GLuint history_ = 0;
    int historyW_ = 0, historyH_ = 0;
    bool historyValid_ = false;
};

}  // namespace fd::gl
