#include "garage/orbit_pad.hpp"

#include "engine/scene.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

void OrbitPad::onCreated() {
    auto* slider = object().get<UiSlider>();
    if (!slider) return;
    slider->onValueChanged = [this](float v) { dragAt(v); };
    slider->onReleased = [this](float) { touching_ = false; };
}

void OrbitPad::dragAt(float value) {
    auto* room = findOn<Showroom>(scene(), names::kRenderPlace);
    UiScreenRect r;
    if (!room || !uiScreenRect(object(), r)) return;
    // Back from the slider's value to the pointer's x: the slider keeps half
    // its height clear at each end. The pad's top edge is the middle of the
    // screen.
    const float margin = (r.y1 - r.y0) / 2;
    const Vec2 point{r.x0 + margin + value * ((r.x1 - r.x0) - 2 * margin), r.cy};
    if (!touching_) {
        touching_ = true;
        room->touchBegan(point);
    } else {
        room->touchMoved(point, static_cast<int>(r.y0 * 2));
    }
}

}  // namespace fd
