// Toggles: a click flips the state; drawn as a rounded box with an amber
// check when on.
#include <algorithm>

#include "platform/ui/ui_system.hpp"

namespace fd {

void UiToggle::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (onValueChanged) onValueChanged(on_);
}

bool UiToggle::onClick() {
    if (!interactable || !live()) return false;
    setOn(!on_);
    return true;
}

namespace ui {

void drawToggle(const UiToggle& t, const Node& n, UiDrawList& out) {
    const Frame f(n);
    const float side = std::min(f.w, f.h), y0 = (f.h - side) / 2;
    const float r = side * 0.25f;
    nineSlice(out, f, 0, y0, side, y0 + side, r, discRegion(), t.boxColor, true);
    nineSlice(out, f, 0, y0, side, y0 + side, r, ringRegion(), Color{1, 1, 1, 0.6f}, false);
    if (t.isOn()) {
        const float in = side * 0.22f;
        nineSlice(out, f, in, y0 + in, side - in, y0 + side - in, r * 0.6f, discRegion(), t.checkColor, true);
    }
}

}  // namespace ui
}  // namespace fd
