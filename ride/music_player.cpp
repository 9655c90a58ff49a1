/*
 * Turns the stored number into a clip, saves the number for the next start, and only then starts
 * the source, so play() comes after the new clip is set.
 */
#include "ride/music_player.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

void MusicPlayer::onStart() {
    AudioSource* s = object().get<AudioSource>();
    Store& store = runtime().store();
    if (keys::nextMusic.present(store)) {
        int n = keys::nextMusic.get(store);
        // A stored 3 becomes 0, plays track3 and saves 1.
        if (n >= 3) n = 0;
        keys::nextMusic.set(store, n + 1);
        trackNumber = n;
        if (s) s->clip = n == 1 ? track1 : n == 2 ? track2 : track3;
    } else {
        // A fresh save hears the source's own tune first.
        keys::nextMusic.set(store, 2);
    }
    if (s) s->play();
}

}  // namespace fd
