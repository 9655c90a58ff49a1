// The views of the ridden moped: small components beside its BikeControl
// that show what its rules did. Each reads BikeControl::state() and answers
// what is new since it last looked: the record of a physics step right
// after the step (the views sit after BikeControl on the moped, so their
// step runs next), and the events of the controls, the contacts and the
// timed sequences at their next step or frame, before the moped's own
// sources and effects are advanced.
//
//   EngineSound   the three engine loops' blend and pitch
//   MopedSounds   the gear click, the crash thump, the failed engine's hush
//   NitroEffects  the nitro gauge and button, the flame, the hiss, the tunnel vision
//   WheelEffects  the wheels' dust, their rolling and skidding sounds, the skid marks
//   HudReadouts   the tachometer's tint, the tyre gauge, the score frame, the finish speed
//   RidePrompt    the wheelie, drift and engine failure prompt
#pragma once

#include "ride/bike_setting.hpp"

namespace fd {

class BikeControl;
class Object;

// The BikeControl of the moped a view sits on; nullptr once it is gone (an
// opponent's display moped loses it as soon as it is made).
const BikeControl* riddenBike(const Object& moped);

// Takes a counter's news: true when `now` differs from what was seen.
inline bool takeNews(unsigned& seen, unsigned now) {
    const bool news = seen != now;
    seen = now;
    return news;
}

// Adds the views to a moped right after its BikeControl.
void addBikeViews(Object& moped, const BikeSounds& sounds, const BikeParticles& particles);

}  // namespace fd
