/*
 * Shows a one-time request at scene start, or removes its object at once when the store says it is
 * too early or already done; once shown, either named operation ends in the object's removal.
 */
#include "menus/rating_prompt.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fd {

bool RatingPrompt::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"openmylink", &RatingPrompt::openmylink}, {"killme", &RatingPrompt::killme}});
}

void RatingPrompt::onStart() {
    Store& st = runtime().store();
    const int rated = keys::ratingPromptShown.get(st);
    if (keys::totalWheelies.get(st) <= kWheeliesBeforeAsking || rated == 1) {
        killme();
        return;
    }
    // Saved on showing, so closing the prompt without using the link counts too.
    keys::ratingPromptShown.set(st, 1);
    object().setLocalPosition({0, 0, 0});
}

void RatingPrompt::openmylink() {
    if (!address.empty()) runtime().openUrl(address);
    killme();
}

void RatingPrompt::killme() { scene().remove(&object()); }

}  // namespace fd
