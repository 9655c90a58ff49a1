/*
 * Turns its object by a fixed angle per frame regardless of elapsed time, so a full turn takes 720
 * frames, or 12 seconds at 60 frames a second.
 */
#include "garage/turntable.hpp"

#include "engine/object.hpp"

namespace fd {

void Turntable::onUpdate(float) {
    if (spinning != 1) return;
    Object& o = object();
    o.setLocalRotation(o.localRotation() * Quat::euler(0, kDegreesPerFrame, 0));
}

}  // namespace fd
