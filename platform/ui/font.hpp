// Glyph metrics of the two UI faces (regular and bold) and the shape masks
// that share the font atlas. Private to the UI toolkit.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/ui.hpp"

namespace fd::ui {

// Glyphs are rasterised once at this em size; drawing scales them.
constexpr float kBakeEm = 40.0f;

struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Glyph {
    float advance = 0;  // pen advance at the bake size
    // Quad offsets from the pen on the baseline (y down), bake pixels.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    AtlasRegion fill;
    // The dilated copy that draws the outline, with its own offsets.
    float ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
    AtlasRegion outline;
    bool visible = false;  // false for blanks
};

struct FontFace {
    float ascent = 0;   // bake pixels above the baseline
    float descent = 0;  // bake pixels below the baseline (positive)
    float lineGap = 0;
    // The glyph for a code point; unknown code points give '?'.
    const Glyph& glyph(uint32_t codepoint) const;
    float kerning(uint32_t a, uint32_t b) const;  // bake pixels

    std::unordered_map<uint32_t, Glyph> glyphs;
    Glyph fallback;
    int index = 0;  // 0 regular, 1 bold
};

const FontFace& fontFace(bool bold);

// Shape masks: a filled disc, a ring (the panel outline) and a texel of
// full coverage, all inside the font atlas.
AtlasRegion discRegion();
AtlasRegion ringRegion();
AtlasRegion solidRegion();
// The ring's band as a fraction of the mask's radius.
float ringBandFraction();

// Decodes the next UTF-8 code point at text[i] and advances i; malformed
// bytes decode as U+FFFD one byte at a time.
uint32_t nextCodepoint(std::string_view text, size_t& i);

}  // namespace fd::ui
