// A plot's lines: each segment one quad, as wide as the series asks, turned
// along the segment.
#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.hpp"

namespace fd::ui {

namespace {

// (nx, ny) is the segment's normal scaled to half the width. From (0, 0) to (10, 0) with halfWidth
// 2 it is (0, 2), so the corners lie at y = 2 and y = -2.
void segment(UiDrawList& out, const Frame& f, float x0, float y0, float x1, float y1, float halfWidth, Color c) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coincident points have no direction, and dividing by len would fail.
    if (len < 1e-4f) return;
    const float nx = -dy / len * halfWidth, ny = dx / len * halfWidth;
    UiQuad q;
    q.v[0] = f.map(x0 + nx, y0 + ny, 0, 0);
    q.v[1] = f.map(x1 + nx, y1 + ny, 1, 0);
    q.v[2] = f.map(x1 - nx, y1 - ny, 1, 1);
    q.v[3] = f.map(x0 - nx, y0 - ny, 0, 1);
    q.color = c;
    q.texture = kUiSolid;
    out.quads.push_back(q);
}

}  // namespace

void drawPlot(const UiPlot& p, const Node& n, UiDrawList& out) {
    const Frame f(n);
    const float scale = std::fabs(n.scaleY);
    for (float m : p.markers) {
        const float x = std::clamp(m, 0.0f, 1.0f) * f.w;
        segment(out, f, x, 0, x, f.h, p.markerWidth * scale / 2, p.markerColor);
    }
    for (const UiPlot::Series& s : p.series) {
        const float hw = s.width * scale / 2;
        // Starting at 1 pairs each point with the one before, so a series of fewer than two points
        // draws nothing.
        for (size_t i = 1; i < s.points.size(); ++i) {
            const Vec2 a = s.points[i - 1], b = s.points[i];
            // Points are fractions of the box with y up, so y = 0 lies on the bottom edge.
            segment(out, f, a.x * f.w, (1 - a.y) * f.h, b.x * f.w, (1 - b.y) * f.h, hw, s.color);
        }
    }
}

}  // namespace fd::ui
