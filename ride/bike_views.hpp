// The views of the ridden moped: small components beside its BikeControl
// that show what its rules did, at the moment they did it. Each reads
// BikeControl::state() and answers what is new since it last looked: the
// record of a physics step right after the step, a contact or the finish
// in the same contact callback (the views sit after BikeControl on the
// moped, so they are called next), the operations by name that BikeControl
// takes ("yksisekunti", "laskearvoo") by answering them too, and the
// controls' gear changes and clutch at their next step or frame, before the
// moped's own sources are advanced.
//
//   EngineSound   the three engine loops' blend and pitch
//   MopedSounds   the gear click, the crash thump, the failed engine's hush
//   NitroEffects  the nitro gauge and button, the flame, the hiss, the tunnel vision
//   WheelEffects  the wheels' dust, their rolling and skidding sounds, the skid marks
//   HudReadouts   the tachometer's tint, the tyre gauge, the score frame, the finish speed
//   RidePrompt    the wheelie, drift and engine failure prompt
#pragma once

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_setting.hpp"

namespace fd {

// The BikeControl of the moped a view sits on; nullptr once it is gone (an
// opponent's display moped loses it as soon as it is made).
inline const BikeControl* riddenBike(const Object& moped) {
    const BikeControl* b = moped.get<BikeControl>();
    return b && !b->removed() ? b : nullptr;
}

// A view's link to its ridden moped, looked up again only when the scene's
// structure changed since (removing a BikeControl changes it), so a view
// that runs every step and frame does not search its object each time.
class RiddenBikeLink {
public:
    const BikeControl* get(const Component& view) {
        const unsigned long long now = view.object().scene().structureVersion();
        if (now != version_) {
            bike_ = riddenBike(view.object());
            version_ = now;
        }
        return bike_;
    }

private:
    const BikeControl* bike_ = nullptr;
    unsigned long long version_ = ~0ull;
};

// Takes a counter's news: true when `now` differs from what was seen.
inline bool takeNews(unsigned& seen, unsigned now) {
    const bool news = seen != now;
    seen = now;
    return news;
}

// Adds the views to a moped right after its BikeControl.
void addBikeViews(Object& moped, const BikeSounds& sounds, const BikeParticles& particles);
// Takes the views away from a moped that is not ridden (one that lost its
// BikeControl): they would have nothing to show, every step and frame.
void removeBikeViews(Scene& scene, Object& moped);

}  // namespace fd
