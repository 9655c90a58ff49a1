/*
 * Follows the moped by copying its position plus a fixed world offset, so the camera does not turn
 * with it. Linking is delayed through invokeLater, and until then the camera keeps its place.
 */
#include "ride/kameraseuraa.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"

namespace fd {

void kameraseuraa::onStart() { object().invokeLater("linkmopo", 1.0f); }

void kameraseuraa::linkmopo() {
    eturengas = scene().find("eturengas");
    mopomies = scene().find("mopo");
    // Set even when the moped was not found, hence the extra pointer check in onUpdate.
    ready = 1;
}

void kameraseuraa::onUpdate(float) {
    if (ready == 1 && mopomies) object().setPosition(mopomies->position() + kOffset);
    if (runtime().controls().backPresses() > 0) runtime().quit();
}

void kameraseuraa::removeall() { runtime().store().deleteAll(); }

bool kameraseuraa::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"linkmopo", &kameraseuraa::linkmopo}, {"removeall", &kameraseuraa::removeall}});
}

}  // namespace fd
