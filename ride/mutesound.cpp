/*
 * Restores the stored mute flag when the scene starts, then flips flag, volume and image together
 * on each press and saves the result.
 */
#include "ride/mutesound.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {

void mutesound::showImage(int sprite) {
    if (UiImage* img = object().get<UiImage>()) img->sprite = sprite;
}

void mutesound::onStart() {
    if (runtime().store().getInt("ismuted") == 1) {
        muteison = 1;
        setMasterVolume(0);
        showImage(normal);
    } else {
        // The image is not set here; it stays as the scene gave it until the first press.
        setMasterVolume(1);
    }
}

void mutesound::changevoice() {
    if (muteison == 1) {
        muteison = 0;
        setMasterVolume(1);
        showImage(muted);
    } else {
        muteison = 1;
        setMasterVolume(0);
        showImage(normal);
    }
    // Saved last, once the flag has its new value.
    runtime().store().setInt("ismuted", muteison);
}

bool mutesound::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"changevoice", &mutesound::changevoice}});
}

}  // namespace fd
