// Text layout: lines broken at "\n" and, with a wrap width, at the last
// space that fits; each line aligned in the box.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/font.hpp"

namespace fd {
namespace {

// Turns a string into positioned glyph and outline quads. layoutUiText splits the text at
// newlines, wrapParagraph breaks each piece into lines, and measure finds each line's width, which
// alignment needs before any glyph is placed. Lines are views into the caller's text, so they are
// valid only while that text lives. Metrics come from the baked face and are scaled by fontSize /
// kBakeEm.
struct Line {
    std::string_view text;
    float width = 0;
};

// Must add up kerning and advances exactly as the pen does in layoutUiText, or centred and
// right-aligned lines would drift.
float measure(const ui::FontFace& face, std::string_view s, float scale) {
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = ui::nextCodepoint(s, i);
        if (prev) w += face.kerning(prev, cp) * scale;
        w += face.glyph(cp).advance * scale;
        prev = cp;
    }
    return w;
}

// Splits one paragraph (no "\n") into lines no wider than wrapWidth where a
// space allows it; a word wider than the box keeps a line of its own.
void wrapParagraph(const ui::FontFace& face, std::string_view p, float scale, float wrapWidth,
                   std::vector<Line>& out) {
    size_t start = 0;
    for (;;) {
        size_t i = start, lastSpace = std::string_view::npos;
        float w = 0;
        uint32_t prev = 0;
        bool broke = false;
        // With no wrap width the loop is skipped and the paragraph becomes one line.
        while (wrapWidth > 0 && i < p.size()) {
            // nextCodepoint moves i past the character, so its start is remembered here for
            // lastSpace.
            size_t at = i;
            uint32_t cp = ui::nextCodepoint(p, i);
            if (cp == ' ') lastSpace = at;
            if (prev) w += face.kerning(prev, cp) * scale;
            w += face.glyph(cp).advance * scale;
            prev = cp;
            // A space may overhang the width without causing a break. Requiring lastSpace > start
            // avoids an empty line when the only space so far is the leading one.
            if (w > wrapWidth && cp != ' ' && lastSpace != std::string_view::npos && lastSpace > start) {
                out.push_back({p.substr(start, lastSpace - start), 0});
                // The breaking space is dropped, and the characters after it are measured again
                // from zero on the next line.
                start = lastSpace + 1;
                broke = true;
                break;
            }
        }
        if (!broke) {
            // Also reached with empty text, so "a\n\nb" yields three lines and the blank one keeps
            // its height.
            out.push_back({p.substr(start), 0});
            return;
        }
    }
}

UiQuad glyphQuad(float x0, float y0, float x1, float y1, const ui::AtlasRegion& r) {
    return UiQuad::rect(x0, y0, x1, y1, Color{1, 1, 1, 1}, kUiFontAtlas, r.u0, r.v0, r.u1, r.v1);
}

}  // namespace

float uiLineHeight(float fontSize) {
    const ui::FontFace& f = ui::fontFace(false);
    return (f.ascent + f.descent + f.lineGap) * fontSize / ui::kBakeEm;
}

UiTextLayout layoutUiText(std::string_view text, float fontSize, bool bold, UiAlign align, UiVAlign valign,
                          float boxW, float boxH, float wrapWidth) {
    UiTextLayout out;
    if (text.empty() || fontSize <= 0) return out;
    const ui::FontFace& face = ui::fontFace(bold);
    const float scale = fontSize / ui::kBakeEm;
    std::vector<Line> lines;
    for (size_t start = 0;;) {
        size_t nl = text.find('\n', start);
        // When no newline is left, npos is passed as the length and substr takes the rest.
        wrapParagraph(face, text.substr(start, nl == std::string_view::npos ? nl : nl - start), scale, wrapWidth,
                      lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float lineH = (face.ascent + face.descent + face.lineGap) * scale;
    out.lines = static_cast<int>(lines.size());
    out.height = lineH * out.lines;
    for (Line& l : lines) {
        l.width = measure(face, l.text, scale);
        out.width = std::max(out.width, l.width);
    }
    // Text taller than the box gives a negative top when centred, so it overflows equally above
    // and below: a height of 60 in a box of 40 starts at -10.
    float top = valign == UiVAlign::Top ? 0 : valign == UiVAlign::Middle ? (boxH - out.height) / 2 : boxH - out.height;
    // Every code point takes at least one byte, so the byte count is enough room.
    out.glyphs.reserve(text.size());
    out.outlines.reserve(text.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        float pen = align == UiAlign::Left ? 0 : align == UiAlign::Center ? (boxW - l.width) / 2 : boxW - l.width;
        // y grows downward, so the baseline lies one ascent below the line's top.
        const float base = top + lineH * static_cast<float>(k) + face.ascent * scale;
        uint32_t prev = 0;
        for (size_t i = 0; i < l.text.size();) {
            uint32_t cp = ui::nextCodepoint(l.text, i);
            if (prev) pen += face.kerning(prev, cp) * scale;
            prev = cp;
            const ui::Glyph& g = face.glyph(cp);
            if (g.visible) {
                out.glyphs.push_back(glyphQuad(pen + g.x0 * scale, base + g.y0 * scale, pen + g.x1 * scale,
                                               base + g.y1 * scale, g.fill));
                out.outlines.push_back(glyphQuad(pen + g.ox0 * scale, base + g.oy0 * scale, pen + g.ox1 * scale,
                                                 base + g.oy1 * scale, g.outline));
            }
            // Blanks add no quad but still move the pen.
            pen += g.advance * scale;
        }
    }
    return out;
}

}  // namespace fd
