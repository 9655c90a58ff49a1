// The off-screen frame every view is drawn into: a colour texture and a
// depth buffer. The window shows it with a blit; screenshots read it, so
// they always hold the last finished frame.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace fd::gl {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the buffers for this size; false when the driver refuses.
    bool resize(int width, int height);
    GLuint framebuffer() const { return fbo_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Copies the frame to the bound draw framebuffer (the window).
    void blitToWindow(int windowW, int windowH) const;
    // RGB pixels, rows from the top.
    std::vector<uint8_t> readRgb() const;

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

}  // namespace fd::gl
