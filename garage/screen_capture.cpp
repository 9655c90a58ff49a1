/*
 * Takes the screen as RGB pixels, can cut a zone out of them, and for the scripted operation
 * writes a PNG and shows the same pixels in the showroom. Both Capture forms report failure by an
 * empty result. captureToFile turns a failure into a log line and returns before it registers the
 * sprite. copyZone works on plain images and needs no window.
 */
#include "garage/screen_capture.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {
namespace {

constexpr const char* kCaptureSprite = "screencapture";

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int whole(float v) { return static_cast<int>(R(v)); }

}  // namespace

ScreenImage copyZone(const ScreenImage& screen, const ScreenZone& zone, float destX, float destY) {
    ScreenImage out;
    // A negative sum gives size 0 and an empty buffer; the bounds tests below then skip every
    // pixel.
    out.width = std::max(0, whole(destX + zone.width));
    out.height = std::max(0, whole(destY + zone.height));
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
    // Offset and size are rounded apart from their sum, so they can differ by a pixel. With destX
    // 0.5 and width 10.5 the picture is 11 wide, but columns 0..9 are filled and column 10 stays
    // black.
    const int zx = whole(zone.x), zy = whole(zone.y), zw = whole(zone.width), zh = whole(zone.height);
    const int dx = whole(destX), dy = whole(destY);
    for (int row = 0; row < zh; ++row) {
        const int sy = zy + row, ty = dy + row;
        // This test and the one for columns keep both memcpy offsets inside their buffers. A zone
        // at x = -5 skips its first five columns and still fills the rest in place.
        if (sy < 0 || sy >= screen.height || ty < 0 || ty >= out.height) continue;
        for (int col = 0; col < zw; ++col) {
            const int sx = zx + col, tx = dx + col;
            if (sx < 0 || sx >= screen.width || tx < 0 || tx >= out.width) continue;
            // Three bytes a pixel, rows packed without padding. The size_t casts keep the product
            // from overflowing int on large pictures.
            std::memcpy(&out.rgb[(size_t(ty) * size_t(out.width) + size_t(tx)) * 3],
                        &screen.rgb[(size_t(sy) * size_t(screen.width) + size_t(sx)) * 3], 3);
        }
    }
    return out;
}

std::optional<ScreenImage> ScreenCapture::Capture() {
    ScreenImage screen;
    // Cleared first, so that after a success no older reason remains.
    lastError.clear();
    if (!captureScreen(runtime(), screen, lastError)) return std::nullopt;
    return screen;
}

std::optional<ScreenImage> ScreenCapture::Capture(const ScreenZone& zone, float destX, float destY) {
    std::optional<ScreenImage> screen = Capture();
    if (!screen) return std::nullopt;
    return copyZone(*screen, zone, destX, destY);
}

bool ScreenCapture::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"Capture", &ScreenCapture::captureToFile}});
}

void ScreenCapture::captureToFile() {
    std::optional<ScreenImage> shot = Capture();
    if (!shot) {
        logLine("capture: nothing to capture: " + lastError);
        return;
    }
    std::string error;
    if (!writeScreenImagePng(file, *shot, error)) {
        logLine("capture: " + error);
        return;
    }
    logLine("capture: " + file + " written, " + std::to_string(shot->width) + " x " +
            std::to_string(shot->height) + " pixels");
    // The showroom's picture shows the capture (and an image mirror of it
    // follows on its next look).
    std::vector<unsigned char> rgba(size_t(shot->width) * size_t(shot->height) * 4, 255);
    // Copies three of every four bytes; the fourth, alpha, keeps the 255 from the fill, so the
    // picture is opaque.
    for (size_t i = 0, n = size_t(shot->width) * size_t(shot->height); i < n; ++i)
        std::memcpy(&rgba[i * 4], &shot->rgb[i * 3], 3);
    const int sprite = uiRegisterSprite(kCaptureSprite, shot->width, shot->height, std::move(rgba));
    if (auto* picture = findOn<UiImage>(scene(), names::kRenderImage)) picture->sprite = sprite;
}

}  // namespace fd
