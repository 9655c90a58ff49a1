// The font atlas: DejaVu Sans and DejaVu Sans Bold rasterised once with
// stb_truetype, every glyph next to a dilated copy for the text outline,
// plus the disc and ring masks the rounded panels are cut from.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/ui/font.hpp"

namespace fd::ui {
namespace {

// Bakes both faces and the shape masks into one coverage texture on the first call to atlas(), and
// serves metrics and regions from it afterwards. For each face, bakeFace fills in the metrics and
// queues bitmaps, each with a pointer to the region it will occupy. Once the masks are queued too,
// pack gives every item a position, and build copies the pixels and writes the texture coordinates
// through those pointers. Kerning is still read from the font data at layout time, so the loaded
// files stay in memory. The UTF-8 decoder at the end uses none of this state.
const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr int kOutlineRadius = 3;  // bake pixels
constexpr int kPad = 2;            // empty texels around every item
constexpr int kAtlasWidth = 1024;
constexpr int kShapeSize = 64;
constexpr float kRingBand = 4;  // texels from the ring's inner edge to the mask's rim

struct Bitmap {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

// An item waiting for a place in the atlas, and where its region goes.
struct Item {
    Bitmap bmp;
    // Written by build after packing, so the target must keep its address until then.
    AtlasRegion* region = nullptr;
    int x = 0, y = 0;
};

struct Font {
    // stbtt_fontinfo points into these bytes instead of copying them, so the buffer must outlive
    // info and must not be reallocated after stbtt_InitFont.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    bool loaded = false;
    // Font units to bake pixels; stays 0 when the font did not load.
    float scale = 0;
};

struct Atlas {
    FontAtlas atlas;
    FontFace faces[2];
    Font fonts[2];
    AtlasRegion disc, ring, solid;
};

// Printable ASCII, the upper half of Latin-1 and a few punctuation marks, arrows and symbols. A
// code point outside this set draws as the fallback.
std::vector<uint32_t> bakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

// An empty file counts as a failure, so the caller never hands a zero-length buffer to the font
// parser.
bool readFile(const char* path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return !out.empty();
}

// Grows coverage by `r` texels in every direction: a running maximum along
// rows, then along columns (a square brush, which is invisible at the
// outline's on-screen width).
Bitmap dilate(const Bitmap& in, int r) {
    Bitmap out;
    out.w = in.w + 2 * r;
    out.h = in.h + 2 * r;
    // The first pass widens only the rows; the height is still the input's until the column pass
    // below.
    std::vector<unsigned char> rows(static_cast<size_t>(out.w) * in.h, 0);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            unsigned char m = 0;
            // Output column x sits over source column x - r, so its window of r texels either way
            // is x - 2r to x. With r = 3, output column 3 is source column 0 and looks at columns
            // 0 to 3 after clipping.
            for (int sx = std::max(0, x - 2 * r); sx <= std::min(in.w - 1, x); ++sx)
                m = std::max(m, in.px[static_cast<size_t>(y) * in.w + sx]);
            rows[static_cast<size_t>(y) * out.w + x] = m;
        }
    out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            unsigned char m = 0;
            for (int sy = std::max(0, y - 2 * r); sy <= std::min(in.h - 1, y); ++sy)
                m = std::max(m, rows[static_cast<size_t>(sy) * out.w + x]);
            out.px[static_cast<size_t>(y) * out.w + x] = m;
        }
    return out;
}

// A disc (inner = 0) or a ring between `inner` and the edge, antialiased.
Bitmap roundMask(float inner) {
    Bitmap b;
    b.w = b.h = kShapeSize;
    b.px.resize(static_cast<size_t>(b.w) * b.h);
    // With a 64 texel mask the centre is 32 and the rim 31.5, so coverage fades out within the
    // mask. The texel at x = 0, y = 32 lies about 31.504 from the centre and gets 31.5 - 31.504 +
    // 0.5, roughly half coverage.
    const float c = kShapeSize / 2.0f, outer = c - 0.5f;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float cov = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            // The inner edge fades the opposite way, and the smaller of the two coverages wins.
            if (inner > 0) cov = std::min(cov, std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
            b.px[static_cast<size_t>(y) * b.w + x] = static_cast<unsigned char>(std::lround(cov * 255));
        }
    return b;
}

// Fills one face's metrics and queues two bitmaps, fill and outline, for each glyph that has ink.
// The regions stay zero until build has packed the items.
void bakeFace(Font& font, FontFace& face, int index, std::vector<Item>& items) {
    face.index = index;
    std::vector<uint32_t> cps = bakedCodepoints();
    if (!font.loaded) {
        // No font file: texts still lay out (fixed advances) but draw nothing.
        face.ascent = kBakeEm * 0.93f;
        face.descent = kBakeEm * 0.24f;
        for (uint32_t cp : cps) face.glyphs[cp].advance = kBakeEm * 0.6f;
        face.fallback = face.glyphs['?'];
        return;
    }
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&font.info, &asc, &desc, &gap);
    face.ascent = asc * font.scale;
    // stb_truetype reports the descent as a negative number below the baseline, while FontFace
    // keeps it positive.
    face.descent = -desc * font.scale;
    face.lineGap = gap * font.scale;
    face.glyphs.reserve(cps.size());
    for (uint32_t cp : cps) {
        int g = stbtt_FindGlyphIndex(&font.info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph box. Leaving the entry out makes FontFace::glyph
        // return the fallback instead; space is exempt because it must keep its own entry.
        if (g == 0 && cp != ' ') continue;
        // Items keep pointers into this entry. An unordered_map does not move its elements when it
        // rehashes, so later insertions leave them valid.
        Glyph& gl = face.glyphs[cp];
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&font.info, g, &adv, &lsb);
        gl.advance = adv * font.scale;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&font.info, g, font.scale, font.scale, &x0, &y0, &x1, &y1);
        // Blanks have an empty box: they keep the advance set above but stay invisible and take no
        // atlas space.
        if (x1 <= x0 || y1 <= y0) continue;
        Bitmap bmp;
        bmp.w = x1 - x0;
        bmp.h = y1 - y0;
        bmp.px.resize(static_cast<size_t>(bmp.w) * bmp.h);
        stbtt_MakeGlyphBitmap(&font.info, bmp.px.data(), bmp.w, bmp.h, bmp.w, font.scale, font.scale, g);
        gl.visible = true;
        gl.x0 = static_cast<float>(x0);
        gl.y0 = static_cast<float>(y0);
        gl.x1 = static_cast<float>(x1);
        gl.y1 = static_cast<float>(y1);
        // The quad grows by the same radius as the dilated bitmap, which keeps the outline centred
        // on the fill.
        gl.ox0 = gl.x0 - kOutlineRadius;
        gl.oy0 = gl.y0 - kOutlineRadius;
        gl.ox1 = gl.x1 + kOutlineRadius;
        gl.oy1 = gl.y1 + kOutlineRadius;
        // Must come before the move below, which empties bmp.
        Bitmap outline = dilate(bmp, kOutlineRadius);
        items.push_back({std::move(bmp), &gl.fill});
        items.push_back({std::move(outline), &gl.outline});
    }
    auto q = face.glyphs.find('?');
    if (q != face.glyphs.end()) face.fallback = q->second;
}

// Shelf packing, tallest items first; returns the used height.
int pack(std::vector<Item*>& order) {
    // Similar heights end up side by side, so little of each shelf is wasted. Sorting pointers
    // leaves the items themselves in place.
    std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->bmp.h > b->bmp.h; });
    int x = kPad, y = kPad, shelf = 0;
    for (Item* it : order) {
        // An item 30 wide at x = 990 needs 990 + 30 + 2 = 1022 and fits; at x = 993 it needs 1025
        // and opens a new shelf below the tallest item of this one.
        if (x + it->bmp.w + kPad > kAtlasWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        it->x = x;
        it->y = y;
        x += it->bmp.w + kPad;
        shelf = std::max(shelf, it->bmp.h);
    }
    return y + shelf + kPad;
}

std::unique_ptr<Atlas> build() {
    auto a = std::make_unique<Atlas>();
    std::vector<Item> items;
    items.reserve(1024);
    for (int i = 0; i < 2; ++i) {
        Font& f = a->fonts[i];
        if (readFile(kFontFiles[i], f.file) &&
            stbtt_InitFont(&f.info, f.file.data(), stbtt_GetFontOffsetForIndex(f.file.data(), 0))) {
            f.loaded = true;
            f.scale = stbtt_ScaleForMappingEmToPixels(&f.info, kBakeEm);
        }
        bakeFace(f, a->faces[i], i, items);
    }
    items.push_back({roundMask(0), &a->disc});
    // The inner radius is 32 - 4 = 28 texels.
    items.push_back({roundMask(kShapeSize / 2.0f - kRingBand), &a->ring});
    Bitmap solid;
    solid.w = solid.h = 4;
    solid.px.assign(16, 255);
    items.push_back({std::move(solid), &a->solid});

    std::vector<Item*> order;
    // Pointers are taken only after the last push_back, since a growing vector would move the
    // items.
    for (Item& it : items) order.push_back(&it);
    int used = pack(order);
    // Doubles from 64 until everything fits, so 300 used rows give a height of 512.
    int h = 64;
    while (h < used) h *= 2;
    FontAtlas& fa = a->atlas;
    fa.width = kAtlasWidth;
    fa.height = h;
    fa.pixels.assign(static_cast<size_t>(fa.width) * fa.height, 0);
    const float iw = 1.0f / fa.width, ih = 1.0f / fa.height;
    for (Item& it : items) {
        // Copied row by row because the bitmap and the atlas have different row lengths.
        for (int row = 0; row < it.bmp.h; ++row)
            std::copy_n(it.bmp.px.begin() + static_cast<long>(row) * it.bmp.w, it.bmp.w,
                        fa.pixels.begin() + static_cast<long>(it.y + row) * fa.width + it.x);
        *it.region = {it.x * iw, it.y * ih, (it.x + it.bmp.w) * iw, (it.y + it.bmp.h) * ih};
    }
    // Sample the middle of the solid block so filtering never reaches its edge.
    a->solid = {(a->solid.u0 + a->solid.u1) / 2, (a->solid.v0 + a->solid.v1) / 2, (a->solid.u0 + a->solid.u1) / 2,
                (a->solid.v0 + a->solid.v1) / 2};
    // Glyph regions were written through pointers into the face maps;
    // refresh the fallbacks, which are copies.
    for (FontFace& face : a->faces) {
        auto q = face.glyphs.find('?');
        if (q != face.glyphs.end()) face.fallback = q->second;
    }
    fa.version = 1;
    return a;
}

// Built on first use and kept until the program exits, so references to its faces and glyphs stay
// valid. Nothing called from build may call this, as that would re-enter the static's
// initialisation.
Atlas& atlas() {
    static std::unique_ptr<Atlas> a = build();
    return *a;
}

}  // namespace

const Glyph& FontFace::glyph(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    return it != glyphs.end() ? it->second : fallback;
}

// index picks the font this face was baked from. This goes through atlas(), so it must not be used
// while baking.
float FontFace::kerning(uint32_t a, uint32_t b) const {
    const Font& f = atlas().fonts[index];
    if (!f.loaded) return 0;
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.scale;
}

const FontFace& fontFace(bool bold) { return atlas().faces[bold ? 1 : 0]; }
AtlasRegion discRegion() { return atlas().disc; }
AtlasRegion ringRegion() { return atlas().ring; }
AtlasRegion solidRegion() { return atlas().solid; }
float ringBandFraction() { return kRingBand / (kShapeSize / 2.0f); }

// The caller must ensure i < s.size(), because the first byte is read unchecked. Each call
// advances i by at least one, so decoding loops terminate.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For E2 82 AC that is 2, then (2 << 6) | 0x02 = 0x82,
    // then (0x82 << 6) | 0x2C = 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        // Skips only the lead byte, so a valid character right after a truncated sequence is still
        // decoded: C3 followed by 'A' gives U+FFFD, then 'A'.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace fd::ui

namespace fd {
const FontAtlas& fontAtlas() { return ui::atlas().atlas; }
}  // namespace fd
