/*
 * Fires the emitter's burst of `count` particles once, at start, if present.
 */
#include "garage/explosion_burst.hpp"

#include "engine/object.hpp"
#include "platform/render.hpp"

namespace fd {

void ExplosionBurst::onStart() {
    if (auto* e = object().get<ParticleEmitter>()) e->emit(count);
}

}  // namespace fd
