// The canvas root: fits the 1280x720 reference area into the window.
#include <algorithm>

#include "engine/scene.hpp"
#include "platform/ui.hpp"

namespace fd {

// Maps centred, y-up canvas positions to window coordinates with one uniform scale. The tighter
// axis sets it, so nothing is cut off: against 1280x720, a 2560x720 window gives min(2, 1) = 1.
float Canvas::scaleFor(int windowW, int windowH) const {
    if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
    return std::min(windowW / referenceWidth, windowH / referenceHeight);
}

// Window y grows downward, hence the minus on p.y.
Vec2 Canvas::toWindow(Vec2 p, int windowW, int windowH) const {
    const float s = scaleFor(windowW, windowH);
    return {windowW / 2.0f + p.x * s, windowH / 2.0f - p.y * s};
}

Object& uiCanvas(Scene& scene) {
    for (Object* o : scene.roots())
        if (o->name() == "Canvas" && o->get<Canvas>()) return *o;
    Object& c = scene.create("Canvas");
    c.add<Canvas>();
    return c;
}

}  // namespace fd
