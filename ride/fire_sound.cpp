/*
 * Plays the clip named in `fire` once on its own object's AudioSource; without that component the
 * operation does nothing.
 */
#include "ride/fire_sound.hpp"

#include "engine/object.hpp"
#include "platform/audio.hpp"

namespace fd {

void FireSound::soitafire() {
    if (AudioSource* s = object().get<AudioSource>()) s->playOneShot(fire);
}

bool FireSound::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"soitafire", &FireSound::soitafire}});
}

}  // namespace fd
