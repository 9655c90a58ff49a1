/*
 * Owns an off-screen framebuffer with a colour texture and a depth buffer, and copies its picture
 * to the window or to memory. The GL objects are made by the first resize, which has to come
 * before drawing or blitting. Later resizes keep the same object names and replace only the
 * storage. Each method that binds a framebuffer leaves the window's one bound, so whoever draws
 * into the target binds it again.
 */
#include "platform/gl/frame_target.hpp"

#include <cstring>

namespace fd::gl {

FrameTarget::~FrameTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool FrameTarget::resize(int width, int height) {
    // Sizes below 1 are raised to 1, so a window shrunk to nothing still has a valid target.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (fbo_ && width == w_ && height == h_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    // New storage of a new size discards the old picture.
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and the default minifying filter would expect mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    w_ = width, h_ = height;
    return ok;
}

void FrameTarget::blitToWindow(int windowW, int windowH) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied; when the window's size differs from the frame's, the picture is
    // stretched to fill it.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::readRgb() const {
    std::vector<uint8_t> px(size_t(w_) * size_t(h_) * 3);
    // Before the first resize there is nothing to read, and the result is empty.
    if (!fbo_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images top to bottom.
    size_t row = size_t(w_) * 3;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards: with 5 rows, 0 and 4 then 1 and 3 change places, and row
    // 2 stays.
    for (int y = 0; y < h_ / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(h_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

}  // namespace fd::gl
