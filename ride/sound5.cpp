/*
 * Plays the fire clip once on its object's AudioSource, if there is one, directly or by name
 * through invoke.
 */
#include "ride/sound5.hpp"

#include "engine/object.hpp"
#include "platform/audio.hpp"

namespace fd {

void sound5::soitafire() {
    if (AudioSource* s = object().get<AudioSource>()) s->playOneShot(fire);
}

bool sound5::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"soitafire", &sound5::soitafire}});
}

}  // namespace fd
