/*
 * Reads the stored number, saves its successor and starts the source on the matching clip; without
 * a stored number the clip stays as it is.
 */
#include "ride/musat.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"

namespace fd {

void musat::onStart() {
    AudioSource* s = object().get<AudioSource>();
    Store& store = runtime().store();
    if (store.hasKey("musa")) {
        // A stored 3 becomes 0, plays musa3 and saves 1.
        int n = store.getInt("musa");
        if (n >= 3) n = 0;
        store.setInt("musa", n + 1);
        musanumero = n;
        if (s) s->clip = n == 1 ? musa1 : n == 2 ? musa2 : musa3;
    } else {
        // A fresh save hears the source's own tune first.
        store.setInt("musa", 2);
    }
    if (s) s->play();
}

}  // namespace fd
