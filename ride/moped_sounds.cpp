#include "ride/moped_sounds.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"

namespace fd {

void MopedSounds::onPhysicsStep() {
    answerEvents();
    const BikeControl* bike = riddenBike(object());
    if (!bike || !takeNews(steps_, bike->state().events.steps)) return;
    if (bike->state().lastStep.engineFailing) setMasterVolume(0.1f);
}

void MopedSounds::onUpdate(float) { answerEvents(); }

void MopedSounds::yksisekunti() {
    // The first crash-thump source of the scene, whichever moped carries it.
    if (Object* o = scene().find(names::kLowCrashSound))
        if (auto* a = o->get<AudioSource>()) a->volume = 1;
}

bool MopedSounds::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"yksisekunti", &MopedSounds::yksisekunti}});
}

void MopedSounds::answerEvents() {
    const BikeControl* bike = riddenBike(object());
    if (!bike) return;
    const BikeEvents& e = bike->state().events;
    if (takeNews(gearChanges_, e.gearChanges) && gearClick_) gearClick_->play();
    if (takeNews(contacts_, e.contacts) && crash_) crash_->play();
}

}  // namespace fd
