// Images: solid or sprite rectangles, discs and the rounded house panel,
// with horizontal, vertical and radial fills for gauges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/ui_system.hpp"

namespace fd::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

AtlasRegion fullRegion() { return {0, 0, 1, 1}; }

// The texture coordinate at a box point, for a region spread over the box.
void uvAt(const AtlasRegion& r, float w, float h, float lx, float ly, float& u, float& v) {
    u = r.u0 + (r.u1 - r.u0) * (w > 0 ? lx / w : 0);
    v = r.v0 + (r.v1 - r.v0) * (h > 0 ? ly / h : 0);
}

// A clockwise sweep from the top over `amount` of a turn, as a fan of
// triangles reaching the box edge (or the ellipse inside it, for discs,
// which the mask trims anyway).
void radialFill(UiDrawList& out, const Frame& f, float amount, Color c, int texture, const AtlasRegion& r) {
    const float w = f.w, h = f.h, hx = w / 2, hy = h / 2;
    const float sweep = 2 * kPi * std::clamp(amount, 0.0f, 1.0f);
    if (sweep <= 0 || hx <= 0 || hy <= 0) return;
    std::vector<float> angles;
    for (float a = 0; a < sweep; a += 2 * kPi / 48) angles.push_back(a);
    // The corners, so that a full sweep covers the whole box.
    const float ca = std::atan2(hx, hy);
    for (float a : {ca, kPi - ca, kPi + ca, 2 * kPi - ca})
        if (a < sweep) angles.push_back(a);
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    auto edge = [&](float a, float& x, float& y) {
        const float dx = std::sin(a), dy = -std::cos(a);
        const float t = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f,
                                 std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f);
        x = hx + dx * t;
        y = hy + dy * t;
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        float x1, y1, x2, y2, u, v;
        edge(angles[i], x1, y1);
        edge(angles[i + 1], x2, y2);
        UiQuad q;
        q.color = c;
        q.texture = texture;
        uvAt(r, w, h, hx, hy, u, v);
        q.v[0] = f.map(hx, hy, u, v);
        uvAt(r, w, h, x1, y1, u, v);
        q.v[1] = f.map(x1, y1, u, v);
        uvAt(r, w, h, x2, y2, u, v);
        q.v[2] = f.map(x2, y2, u, v);
        q.v[3] = q.v[2];
        out.quads.push_back(q);
    }
}

// A filled box (whole, or cut by a linear or radial fill).
void filledBox(UiDrawList& out, const Frame& f, const UiImage& img, Color c, int texture, const AtlasRegion& r) {
    const float a = std::clamp(img.fillAmount, 0.0f, 1.0f);
    const float w = f.w, h = f.h;
    switch (img.fill) {
        case UiFill::None:
            f.quad(out, 0, 0, w, h, c, texture, r);
            break;
        case UiFill::Horizontal:
            f.quad(out, 0, 0, w * a, h, c, texture, {r.u0, r.v0, r.u0 + (r.u1 - r.u0) * a, r.v1});
            break;
        case UiFill::Vertical:
            f.quad(out, 0, h * (1 - a), w, h, c, texture, {r.u0, r.v0 + (r.v1 - r.v0) * (1 - a), r.u1, r.v1});
            break;
        case UiFill::Radial:
            radialFill(out, f, a, c, texture, r);
            break;
    }
}

}  // namespace

void drawImage(const UiImage& img, const Node& n, UiDrawList& out) {
    Color c = img.color;
    if (const UiButton* b = n.obj->get<UiButton>(); b && b->enabled()) {
        if (!b->interactable) c.a *= 0.5f;
        else if (b->held()) c = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
    }
    const Frame f(n);
    if (img.sprite > 0 && uiSprite(img.sprite)) {
        filledBox(out, f, img, c, img.sprite, fullRegion());
        return;
    }
    switch (img.style) {
        case UiImageStyle::Plain:
            filledBox(out, f, img, c, kUiSolid, fullRegion());
            break;
        case UiImageStyle::Round:
            filledBox(out, f, img, c, kUiFontAtlas, discRegion());
            break;
        case UiImageStyle::Panel: {
            const float w = img.fill == UiFill::Horizontal ? f.w * std::clamp(img.fillAmount, 0.0f, 1.0f) : f.w;
            const float r = img.cornerRadius * std::fabs(n.scaleY);
            nineSlice(out, f, 0, 0, w, f.h, r, discRegion(), c, true);
            if (c.a > 0 && img.outlineColor.a > 0) nineSlice(out, f, 0, 0, w, f.h, r, ringRegion(), img.outlineColor, false);
            break;
        }
    }
}

}  // namespace fd::ui
