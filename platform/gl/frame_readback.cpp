/*
 * Copies the window's back buffer into memory and flips it to image row order; a size below 1
 * gives an empty result.
 */
#include "platform/gl/frame_readback.hpp"

#include <cstring>

namespace fd::gl {

std::vector<uint8_t> readBackBufferRgb(int width, int height) {
    if (width < 1 || height < 1) return {};
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding: at width 5 a row is 15 bytes, which an alignment of 4 would
    // stretch to 16, past the buffer's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom to top; images top to bottom.
    size_t row = size_t(width) * 3;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

}  // namespace fd::gl
