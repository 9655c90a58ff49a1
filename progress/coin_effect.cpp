/*
 * Counts physics steps, not seconds, and removes its own object past the limit.
 */
#include "progress/coin_effect.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"

namespace fd {

void CoinEffect::onPhysicsStep() {
    mytime += 1;
    if (mytime > maxtime) scene().remove(&object());
}

}  // namespace fd
