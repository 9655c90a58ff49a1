// Layout of the UI tree: each object's box from its parent's box, its local
// position, anchor, scale and rotation about the screen axis.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/ui_system.hpp"

namespace fd::ui {
namespace {

bool isCanvasRoot(const Object& o) {
    const Canvas* c = o.get<Canvas>();
    return c && c->enabled();
}

// A canvas root spans the whole window: its box comes from w and h alone, and the object's own
// position, scale and rotation are not read.
Node rootNode(Object& obj, const Canvas& c, int w, int h) {
    Node n;
    n.obj = &obj;
    n.cx = w / 2.0f;
    n.cy = h / 2.0f;
    n.scaleX = n.scaleY = c.scaleFor(w, h);
    n.halfW = w / 2.0f;
    n.halfH = h / 2.0f;
    return n;
}

// Turns the upper half of a turn into its negative equal: 350 becomes -10, while 180 stays 180.
float signedDegrees(float d) { return d > 180 ? d - 360 : d; }

// Offsets are summed in reference pixels, then scaled to window pixels and turned by the parent's
// angle. An anchor of 1 is the parent's edge: with halfW 640 at scale 0.5, refHalfW is 1280, so
// anchor.x 1 and lp.x -100 give ox = (1280 - 100) * 0.5 = 590.
Node childNode(const Node& p, Object& o) {
    const Vec3& lp = o.localPosition();
    const Vec3& ls = o.localScale();
    const UiRect* r = o.get<UiRect>();
    // A parent scaled to zero has no reference size to recover, so zero stands in and the division
    // is avoided.
    const float refHalfW = p.scaleX != 0 ? p.halfW / std::fabs(p.scaleX) : 0;
    const float refHalfH = p.scaleY != 0 ? p.halfH / std::fabs(p.scaleY) : 0;
    const Vec2 anchor = r ? r->anchor : Vec2{};
    const float ox = (anchor.x * refHalfW + lp.x) * p.scaleX;
    const float oy = (anchor.y * refHalfH + lp.y) * p.scaleY;
    const float a = p.angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    Node n;
    n.obj = &o;
    n.cx = p.cx + ox * c - oy * s;
    // Local y points up and window y points down, hence the subtraction. At 90 degrees an offset
    // of ox = 10, oy = 0 lands 10 pixels above the parent's centre, a counter-clockwise turn on
    // screen.
    n.cy = p.cy - (ox * s + oy * c);
    n.scaleX = p.scaleX * ls.x;
    n.scaleY = p.scaleY * ls.y;
    n.angle = p.angle + signedDegrees(o.localEuler().z);
    // Without a UiRect the object takes its parent's reference size. The scale keeps its sign so
    // that a mirrored parent mirrors its children's offsets, but extents must stay positive, hence
    // the fabs.
    n.halfW = (r ? r->width / 2 : refHalfW) * std::fabs(n.scaleX);
    n.halfH = (r ? r->height / 2 : refHalfH) * std::fabs(n.scaleY);
    return n;
}

// A parent is visited before its children, and siblings in list order, so later ones draw on top.
// An inactive child, or one pending removal, hides its whole subtree.
void walkFrom(const Node& n, const std::function<void(const Node&)>& fn) {
    fn(n);
    for (Object* ch : n.obj->children())
        if (ch->activeSelf() && !ch->pendingRemoval()) walkFrom(childNode(n, *ch), fn);
}

}  // namespace

UiScreenRect Node::bounds() const {
    UiScreenRect r;
    // The upright box around the turned one: at 90 degrees c is 0 and s is 1, so ex becomes halfH
    // and ey becomes halfW.
    const float a = angle * kDegToRad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float ex = halfW * c + halfH * s, ey = halfW * s + halfH * c;
    r.x0 = cx - ex;
    r.x1 = cx + ex;
    r.y0 = cy - ey;
    r.y1 = cy + ey;
    r.cx = cx;
    r.cy = cy;
    r.scale = scaleX;
    r.angle = angle;
    return r;
}

bool Node::onScreen(int w, int h) const {
    UiScreenRect b = bounds();
    return b.x1 >= 0 && b.y1 >= 0 && b.x0 <= w && b.y0 <= h;
}

Frame::Frame(const Node& n)
    : w(2 * n.halfW), h(2 * n.halfH), cx_(n.cx), cy_(n.cy), cos_(std::cos(n.angle * kDegToRad)),
      sin_(std::sin(n.angle * kDegToRad)) {}

UiVertex Frame::map(float lx, float ly, float u, float v) const {
    const float dx = lx - w / 2, dy = ly - h / 2;
    return {cx_ + dx * cos_ + dy * sin_, cy_ - dx * sin_ + dy * cos_, u, v};
}

UiQuad Frame::place(const UiQuad& q) const {
    UiQuad out = q;
    for (UiVertex& v : out.v) v = map(v.x, v.y, v.u, v.v);
    return out;
}

void Frame::quad(UiDrawList& out, float lx0, float ly0, float lx1, float ly1, Color c, int texture,
                 const AtlasRegion& uv) const {
    if (lx1 <= lx0 || ly1 <= ly0) return;
    out.quads.push_back(place(UiQuad::rect(lx0, ly0, lx1, ly1, c, texture, uv.u0, uv.v0, uv.u1, uv.v1)));
}

void nineSlice(UiDrawList& out, const Frame& f, float x0, float y0, float x1, float y1, float r,
               const AtlasRegion& m, Color c, bool centre) {
    // The radius is held to half the shorter side so that opposite corners never overlap. A 100 by
    // 20 box asked for r = 30 gets 10, which leaves ys[1] equal to ys[2], and Frame::quad drops
    // the empty middle band.
    r = std::max(0.0f, std::min({r, (x1 - x0) / 2, (y1 - y0) / 2}));
    const float um = (m.u0 + m.u1) / 2, vm = (m.v0 + m.v1) / 2;
    const float xs[4] = {x0, x0 + r, x1 - r, x1};
    const float ys[4] = {y0, y0 + r, y1 - r, y1};
    const float us[4] = {m.u0, um, um, m.u1};
    const float vs[4] = {m.v0, vm, vm, m.v1};
    // Only the corners need the mask; the straight parts are drawn solid,
    // which the software renderer fills far faster than a textured quad.
    for (int j : {0, 2})
        for (int i : {0, 2})
            f.quad(out, xs[i], ys[j], xs[i + 1], ys[j + 1], c, kUiFontAtlas, {us[i], vs[j], us[i + 1], vs[j + 1]});
    const AtlasRegion none{0, 0, 1, 1};
    if (centre) {
        // One full-width band, then the strips between the corners. The pieces meet without
        // overlapping, so a translucent colour is not blended twice.
        f.quad(out, x0, ys[1], x1, ys[2], c, kUiSolid, none);
        f.quad(out, xs[1], y0, xs[2], ys[1], c, kUiSolid, none);
        f.quad(out, xs[1], ys[2], xs[2], y1, c, kUiSolid, none);
        return;
    }
    const float t = r * ringBandFraction();
    f.quad(out, xs[1], y0, xs[2], y0 + t, c, kUiSolid, none);
    f.quad(out, xs[1], y1 - t, xs[2], y1, c, kUiSolid, none);
    f.quad(out, x0, ys[1], x0 + t, ys[2], c, kUiSolid, none);
    f.quad(out, x1 - t, ys[1], x1, ys[2], c, kUiSolid, none);
}

void walkUi(Scene& scene, int w, int h, const std::function<void(const Node&)>& fn) {
    std::vector<std::pair<Object*, const Canvas*>> roots;
    for (Object* o : scene.roots())
        if (o->activeSelf() && !o->pendingRemoval() && isCanvasRoot(*o)) roots.push_back({o, o->get<Canvas>()});
    // The stable sort keeps canvases of equal sortOrder in scene order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.second->sortOrder < b.second->sortOrder; });
    for (auto& [obj, canvas] : roots) walkFrom(rootNode(*obj, *canvas, w, h), fn);
}

// Collects the ancestors up to the root, then applies childNode from the root down, giving the
// same numbers as walkUi. Unlike walkUi it does not test whether objects are active, so hidden
// ones get a layout too. On false, `out` is left untouched.
bool layoutOf(const Object& obj, int w, int h, Node& out) {
    std::vector<Object*> chain;
    for (Object* o = const_cast<Object*>(&obj); o; o = o->parent()) chain.push_back(o);
    Object* root = chain.back();
    if (!isCanvasRoot(*root)) return false;
    Node n = rootNode(*root, *root->get<Canvas>(), w, h);
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) n = childNode(n, **it);
    out = n;
    return true;
}

}  // namespace fd::ui

namespace fd {

void uiSetWindowSize(Scene& scene, int w, int h) {
    auto& st = scene.system<ui::UiState>();
    st.windowW = std::max(1, w);
    st.windowH = std::max(1, h);
}

// Uses the size last stored by uiSetWindowSize, or UiState's defaults before that.
bool uiScreenRect(const Object& obj, UiScreenRect& out) {
    auto& st = obj.scene().system<ui::UiState>();
    ui::Node n;
    if (!ui::layoutOf(obj, st.windowW, st.windowH, n)) return false;
    out = n.bounds();
    return true;
}

}  // namespace fd
