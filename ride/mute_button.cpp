/*
 * Keeps one mute flag in step with the master volume and the button image: the start restores it
 * from the store, and each press flips it and saves it.
 */
#include "ride/mute_button.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"

namespace fd {

void MuteButton::showImage(int sprite) {
    if (UiImage* img = object().get<UiImage>()) img->sprite = sprite;
}

void MuteButton::onStart() {
    if (keys::muted.get(runtime().store()) == 1) {
        mutedNow = 1;
        setMasterVolume(0);
        showImage(normalSprite);
    } else {
        // Neither the image nor mutedNow is touched here, so both keep the values they were set up
        // with.
        setMasterVolume(1);
    }
}

void MuteButton::changevoice() {
    if (mutedNow == 1) {
        mutedNow = 0;
        setMasterVolume(1);
        showImage(mutedSprite);
    } else {
        mutedNow = 1;
        setMasterVolume(0);
        showImage(normalSprite);
    }
    keys::muted.set(runtime().store(), mutedNow);
}

bool MuteButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"changevoice", &MuteButton::changevoice}});
}

}  // namespace fd
