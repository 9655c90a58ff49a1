/*
 * Makes the turbo heard: laskuri climbs while the moped accelerates with its engine turning, and
 * sets how high and loud the source plays. Two flags gate the work, toimii for a fitted turbo and
 * ready for a linked moped.
 */
#include "ride/turbosound.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"

namespace fd {

void turbosound::onStart() {
    moponumero = runtime().store().getInt("partinuse1");
    if (moponumero < 2) {
        scene().remove(&object());
        return;
    }
    if (AudioSource* s = object().get<AudioSource>()) s->play();
    toimii = 1;
    sound3 = scene().find("sound1");
    object().invokeLater("linkmopo", 1.0f);
}

void turbosound::linkmopo() {
    kaasupolin = scene().find("mopo");
    ready = 1;
}

// While ready is 0 the source keeps its last pitch and volume, and laskuri its count.
void turbosound::resettt() {
    ready = 0;
    object().invokeLater("linkmopo", 1.0f);
}

void turbosound::onPhysicsStep() {
    if (toimii != 1 || ready != 1) return;
    BikeControl* bike = kaasupolin ? kaasupolin->get<BikeControl>() : nullptr;
    if (bike) {
        if (bike->state().accel > 0 && bike->state().motorRPM > 10) {
            if (laskuri < 100) ++laskuri;
        } else {
            if (laskuri > 1 && sound3) sound3->sendMessage("soitablowoff");
            // The build-up drops to 0 in one step, so the blow-off is sent once per release.
            laskuri = 0;
        }
    }
    // At laskuri 50 the pitch is 0.75 and the volume 0.5.
    pitch = 0.5f + 0.005f * static_cast<float>(laskuri);
    volume = 0.2f + 0.006f * static_cast<float>(laskuri);
    if (AudioSource* s = object().get<AudioSource>()) {
        s->pitch = pitch;
        s->volume = volume;
    }
}

bool turbosound::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"resettt", &turbosound::resettt}, {"linkmopo", &turbosound::linkmopo}});
}

}  // namespace fd
