// The one path of every pointer event, from the window or a script: the UI
// first, then the controls.
#include "engine/controls.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"

namespace fd {

void routePointerDown(Scene* scene, Controls& c, int pointer, float x, float y) {
    const bool taken = scene && uiPointerDown(*scene, x, y, pointer);
    c.pointerDown(pointer, {x, y}, taken);
}

void routePointerMove(Scene* scene, Controls& c, int pointer, float x, float y) {
    if (scene) uiPointerMove(*scene, x, y, pointer);
    c.pointerMove(pointer, {x, y});
}

void routePointerUp(Scene* scene, Controls& c, int pointer, float x, float y) {
    if (scene) uiPointerUp(*scene, x, y, pointer);
    c.pointerUp(pointer, {x, y});
}

}  // namespace fd
