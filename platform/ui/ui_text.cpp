// Texts: laid out in their box at the window's scale, the dark outline
// drawn under the glyphs.
#include <cmath>

#include "platform/ui/ui_system.hpp"

namespace fd::ui {

void drawText(const UiText& t, const Node& n, UiDrawList& out) {
    if (t.text.empty()) return;
    const Frame f(n);
    const float px = t.fontSize * std::fabs(n.scaleY);
    UiTextLayout l = layoutUiText(t.text, px, t.bold, t.align, t.valign, f.w, f.h, t.wrap ? f.w : 0);
    if (t.outline) {
        Color oc = t.outlineColor;
        oc.a *= t.color.a;
        for (UiQuad& q : l.outlines) {
            q.color = oc;
            out.quads.push_back(f.place(q));
        }
    }
    for (UiQuad& q : l.glyphs) {
        q.color = t.color;
        out.quads.push_back(f.place(q));
    }
}

}  // namespace fd::ui
