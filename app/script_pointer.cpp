#include "app/script_pointer.hpp"

#include "engine/runtime.hpp"
#include "platform/input.hpp"

namespace fd {

bool isPointerVerb(std::string_view verb) { return verb == "drag" || verb == "pinch" || verb == "wheel"; }

void applyPointerCommand(const ScriptCommand& c, Runtime& rt) {
    Controls& ctl = rt.controls();
    if (c.verb == "wheel") {
        ctl.scrollWheel(c.value);
        return;
    }
    // Script points are for a 1280 x 720 screen; a window of another size
    // gets them scaled.
    const float x = c.x * static_cast<float>(ctl.screenWidth()) / kScriptScreenWidth;
    const float y = c.y * static_cast<float>(ctl.screenHeight()) / kScriptScreenHeight;
    if (c.arg1 == "down") routePointerDown(rt.scene(), ctl, c.pointer, x, y);
    else if (c.arg1 == "move") routePointerMove(rt.scene(), ctl, c.pointer, x, y);
    else routePointerUp(rt.scene(), ctl, c.pointer, x, y);
}

}  // namespace fd
