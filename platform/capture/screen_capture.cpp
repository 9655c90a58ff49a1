// Screen captures: the pixels come from the frontend, the PNG file from
// stb_image_write (its own private copy, apart from the window's
// screenshots, so a capture's file is written the same way in every build).
#include "platform/render.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fd {

bool captureScreen(Runtime& rt, ScreenImage& out, std::string& error) {
    Frontend* f = rt.frontend();
    Scene* scene = rt.scene();
    if (!f || !scene) {
        error = "no window, so there is no screen to capture";
        return false;
    }
    ScreenImage image;
    if (!f->readScreen(*scene, image.width, image.height, image.rgb, error)) return false;
    if (image.width < 1 || image.height < 1 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) {
        error = "the screen gave no pixels";
        return false;
    }
    out = std::move(image);
    return true;
}

bool writeScreenImagePng(const std::string& path, const ScreenImage& image, std::string& error) {
    if (image.width < 1 || image.height < 1 || image.rgb.size() < size_t(image.width) * size_t(image.height) * 3) {
        error = "an empty picture";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace fd
