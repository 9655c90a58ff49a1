/*
 * Counts physics steps and swaps the object's sprite as the count passes multiples of laskurr.
 */
#include "menus/image_change.hpp"

#include "engine/object.hpp"
#include "platform/ui.hpp"

namespace fd {

void ImageChange::onPhysicsStep() {
    mytime += 1;
    auto* img = object().get<UiImage>();
    if (!img) return;
    const float l = static_cast<float>(laskurr);
    // Largest threshold first, or a smaller one would match instead. With laskurr 10, step 151
    // restarts the round.
    if (mytime > 15 * l) {
        img->sprite = kuva1;
        mytime = 0;
    } else if (mytime > 4 * l) {
        img->sprite = kuva2;
    } else if (mytime > 3 * l) {
        img->sprite = kuva3;
    } else if (mytime > 2 * l) {
        img->sprite = kuva4;
    } else if (mytime > l) {
        img->sprite = kuva2;
    }
}

}  // namespace fd
