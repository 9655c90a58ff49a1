/*
 * Computes the achievement window's pictures pixel by pixel instead of loading them. Each public
 * function passes a name, colours and a distance function to one shared painter, which registers
 * the result with the UI and returns its sprite id. Later calls find the sprite by name and skip
 * the painting.
 */
#include "content/achievement_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui.hpp"

namespace fd::achievement_sprites {
namespace {

struct Rgb {
    float r, g, b;
};

// A shape drawn by its signed distance (negative inside), a pixel of soft
// edge, with a ring of `ring` colour `edgeWidth` pixels inside its rim.
template <class Distance>
int paint(const char* name, int w, int h, Rgb fill, Rgb ring, float edgeWidth, Distance distance) {
    // An id of 0 means not registered yet. A registered name wins over the arguments, so different
    // colours need a different name.
    if (int id = uiFindSprite(name)) return id;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Opaque at d = -0.5, half covered at 0, gone at 0.5.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            // 0 is pure fill, 1 pure ring: with edgeWidth 3 the change runs from d = -3.5 to -2.5.
            const float band = std::clamp(d + edgeWidth + 0.5f, 0.0f, 1.0f);
            unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
            // A little light from the top: the upper half a shade brighter.
            const float shade = 1.0f + 0.12f * (0.5f - static_cast<float>(y) / static_cast<float>(h));
            // Shade reaches about 1.06 at the top, so the clamp keeps bright channels from
            // exceeding 255.
            auto channel = [&](float f, float rg) {
                return static_cast<unsigned char>(std::clamp((f + (rg - f) * band) * shade, 0.0f, 1.0f) * 255);
            };
            p[0] = channel(fill.r, ring.r);
            p[1] = channel(fill.g, ring.g);
            p[2] = channel(fill.b, ring.b);
            p[3] = static_cast<unsigned char>(cover * 255);
        }
    }
    return uiRegisterSprite(name, w, h, std::move(px));
}

constexpr int kPillW = 170, kPillH = 56;
constexpr float kPillR = kPillH / 2.0f;

int pill(const char* name, Rgb fill, Rgb ring) {
    return paint(name, kPillW, kPillH, fill, ring, 3, [](float x, float y) {
        // Measures from the nearest point of the middle line, x 28 to 142, which rounds both ends.
        // Radius 27 rather than 28 leaves a pixel for the soft edge.
        const float cx = std::clamp(x, kPillR, kPillW - kPillR);
        return std::hypot(x - cx, y - kPillR) - (kPillR - 1);
    });
}

}  // namespace

constexpr int kBadgeSize = 64;

int badge() {
    return paint("achibadge", kBadgeSize, kBadgeSize, {0.92f, 0.92f, 0.92f}, {1, 1, 1}, 4, [](float x, float y) {
        constexpr float c = kBadgeSize / 2.0f;
        return std::hypot(x - c, y - c) - (c - 1);
    });
}

int locked() { return pill("achilocked", {0.16f, 0.18f, 0.23f}, {0.36f, 0.39f, 0.46f}); }
int claimable() { return pill("achicash", {1.0f, 0.72f, 0.12f}, {1.0f, 0.88f, 0.5f}); }
int claimed() { return pill("achidone", {0.16f, 0.52f, 0.28f}, {0.42f, 0.78f, 0.5f}); }

}  // namespace fd::achievement_sprites
