// The one path of every pointer event, from the window or a script: the UI
// first, then the controls.
#include "engine/controls.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"

namespace fd {

// The UI's answers to a pointer (a button pressing a control) are not new
// input: a recorder hears the pointer alone.
struct QuietWhile {
    Controls& c;
    explicit QuietWhile(Controls& controls) : c(controls) { ++c.quiet; }
    ~QuietWhile() { --c.quiet; }
};

void routePointerDown(Scene* scene, Controls& c, int pointer, float x, float y) {
    bool taken = false;
    {
        QuietWhile q(c);
        taken = scene && uiPointerDown(*scene, x, y, pointer);
    }
    c.pointerDown(pointer, {x, y}, taken);
}

void routePointerMove(Scene* scene, Controls& c, int pointer, float x, float y) {
    if (scene) {
        QuietWhile q(c);
        uiPointerMove(*scene, x, y, pointer);
    }
    c.pointerMove(pointer, {x, y});
}

void routePointerUp(Scene* scene, Controls& c, int pointer, float x, float y) {
    if (scene) {
        QuietWhile q(c);
        uiPointerUp(*scene, x, y, pointer);
    }
    c.pointerUp(pointer, {x, y});
}

}  // namespace fd
