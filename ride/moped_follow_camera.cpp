/*
 * Places the camera at the moped's position plus a fixed world offset each frame, once the delayed
 * linkmopo has found it. The camera's own rotation is left alone.
 */
#include "ride/moped_follow_camera.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"

namespace fd {

void MopedFollowCamera::onStart() { object().invokeLater("linkmopo", 1.0f); }

void MopedFollowCamera::linkmopo() {
    frontWheel = scene().find(names::kFrontTyre);
    moped = scene().find(names::kPlayerMoped);
    // Marks the search as done, not as successful: `moped` may be null, and onUpdate then leaves
    // the camera where it is.
    ready = 1;
}

void MopedFollowCamera::onUpdate(float) {
    if (ready == 1 && moped) object().setPosition(moped->position() + kOffset);
    if (runtime().controls().backPresses() > 0) runtime().quit();
}

void MopedFollowCamera::removeall() { runtime().store().deleteAll(); }

bool MopedFollowCamera::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"linkmopo", &MopedFollowCamera::linkmopo}, {"removeall", &MopedFollowCamera::removeall}});
}

}  // namespace fd
