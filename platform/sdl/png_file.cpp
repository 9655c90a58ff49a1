/*
 * Checks that an RGB buffer covers the frame, then has stb_image_write, compiled into this source,
 * write it.
 */
#include "platform/sdl/png_file.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fd {

bool writePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
    // Widened before multiplying, so the product cannot overflow int; 2 by 2 pixels need 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) {
        error = "no frame to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace fd
