/*
 * Removes its object by countdown; a start below 2 goes on the first step.
 */
#include "modes/timed_removal.hpp"

#include "engine/scene.hpp"

namespace fd {

void TimedRemoval::onPhysicsStep() {
    steps -= 1;
    if (steps < 1) scene().remove(&object());
}

}  // namespace fd
