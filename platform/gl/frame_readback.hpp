// Reads a finished frame back from the GPU for screenshots.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace fd::gl {

// RGB pixels of the bound default framebuffer's back buffer, rows from the
// top. Call it after the frame is drawn and before it is presented.
std::vector<uint8_t> readBackBufferRgb(int width, int height);

}  // namespace fd::gl
