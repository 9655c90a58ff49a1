#include "ride/control_layout.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

// The thumb controls and the dashboard sit along the bottom of the screen;
// the top row (the reset action beside the camera button) stays, and so
// does a panel parked out of view.
void mirrorX(Object& o) {
    Vec3 p = o.localPosition();
    if (p.y > 0 || std::fabs(p.x) > 9000) return;
    p.x = -p.x;
    o.setLocalPosition(p);
}

}  // namespace

void ControlLayout::mirror(Scene& scene) {
    if (Object* controls = scene.find(names::kControls)) {
        for (size_t i = 0; i < controls->childCount(); ++i) {
            Object& c = *controls->child(i);
            // A group without a rectangle of its own (the gear pair) holds
            // the placed buttons one level down.
            if (!c.get<UiRect>()) {
                for (size_t k = 0; k < c.childCount(); ++k) mirrorX(*c.child(k));
            } else {
                mirrorX(c);
            }
        }
    }
    // The dashboard changes sides with them, so the throttle never covers
    // the rev counter.
    for (const char* name : {names::kSpeedPanel, names::kTachometerDial, names::kNitroButton})
        if (Object* o = scene.find(name)) mirrorX(*o);
}

void ControlLayout::onStart() {
    leftHanded = keys::rideButtons.get(runtime().store()) == 1;
    if (leftHanded) mirror(scene());
}

}  // namespace fd
