/*
 * Drives the pitch and volume of a looping whistle from a counter that grows with each step under
 * throttle. onStart removes the object when the fitted part is too low; otherwise linkmopo finds
 * the moped a second later, and until then onPhysicsStep does nothing. resettt repeats that wait.
 */
#include "ride/turbo_sound.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {
constexpr int kTurboSlot = 1;
}  // namespace

void TurboSound::onStart() {
    turboStage = keys::partInUse(kTurboSlot).get(runtime().store());
    if (turboStage < 2) {
        scene().remove(&object());
        return;
    }
    if (AudioSource* s = object().get<AudioSource>()) s->play();
    fitted = 1;
    effectBank = scene().find(names::kEffectsSound);
    object().invokeLater("linkmopo", 1.0f);
}

void TurboSound::linkmopo() {
    moped = scene().find(names::kPlayerMoped);
    ready = 1;
}

void TurboSound::resettt() {
    ready = 0;
    object().invokeLater("linkmopo", 1.0f);
}

void TurboSound::onPhysicsStep() {
    if (fitted != 1 || ready != 1) return;
    const BikeControl* bike = moped ? moped->get<BikeControl>() : nullptr;
    if (bike) {
        if (bike->state().accel > 0 && bike->state().motorRPM > 10) {
            if (boost < 100) ++boost;
        } else {
            // Needs a boost of at least 2, so a throttle open for a single step lets go without a
            // hiss.
            if (boost > 1 && effectBank) effectBank->sendMessage(names::kPlayBlowOff);
            boost = 0;
        }
    }
    // Boost 0 gives pitch 0.5 and volume 0.2; the full 100, reached after 100 steps of throttle,
    // gives 1.0 and 0.8.
    pitch = 0.5f + 0.005f * static_cast<float>(boost);
    volume = 0.2f + 0.006f * static_cast<float>(boost);
    if (AudioSource* s = object().get<AudioSource>()) {
        s->pitch = pitch;
        s->volume = volume;
    }
}

bool TurboSound::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"resettt", &TurboSound::resettt}, {"linkmopo", &TurboSound::linkmopo}});
}

}  // namespace fd
