#include "ride/moped_sounds.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"

namespace fd {

void MopedSounds::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    if (!bike) return;
    answerEvents(*bike);
    if (takeNews(steps_, bike->state().events.steps) && bike->state().lastStep.engineFailing) setMasterVolume(0.1f);
}

void MopedSounds::onUpdate(float) {
    if (const BikeControl* bike = bike_.get(*this)) answerEvents(*bike);
}

void MopedSounds::onContact(const Contact&) {
    const BikeControl* bike = bike_.get(*this);
    if (bike && takeNews(contacts_, bike->state().events.contacts) && crash_) crash_->play();
}

void MopedSounds::yksisekunti() {
    // The moped's own crash thump: a look-up by name in the scene would find
    // the opponent's first (it is built before the player's moped) and
    // leave the player's crash silent.
    if (crash_) crash_->volume = 1;
}

bool MopedSounds::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"yksisekunti", &MopedSounds::yksisekunti}});
}

void MopedSounds::answerEvents(const BikeControl& bike) {
    const BikeEvents& e = bike.state().events;
    if (takeNews(gearChanges_, e.gearChanges) && gearClick_) gearClick_->play();
}

}  // namespace fd
