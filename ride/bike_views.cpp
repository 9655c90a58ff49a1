/*
 * Puts the six view components on a moped and takes the same six off again, so a view added to one
 * function needs its line in the other.
 */
#include "ride/bike_views.hpp"

#include "engine/object.hpp"
#include "ride/bike_control.hpp"
#include "ride/engine_sound.hpp"
#include "ride/hud_readouts.hpp"
#include "ride/moped_sounds.hpp"
#include "ride/nitro_effects.hpp"
#include "ride/ride_prompt.hpp"
#include "ride/wheel_effects.hpp"

namespace fd {

// The two sound views receive the whole set of sources, while NitroEffects gets only the hiss and
// the flame.
void addBikeViews(Object& moped, const BikeSounds& sounds, const BikeParticles& particles) {
    moped.add<EngineSound>(sounds);
    moped.add<MopedSounds>(sounds);
    moped.add<NitroEffects>(sounds.nitro, particles.shiftParticle2);
    moped.add<WheelEffects>(particles.brakeDustTemplate);
    moped.add<HudReadouts>();
    moped.add<RidePrompt>();
}

void removeBikeViews(Scene& scene, Object& moped) {
    scene.removeComponent(moped.get<EngineSound>());
    scene.removeComponent(moped.get<MopedSounds>());
    scene.removeComponent(moped.get<NitroEffects>());
    scene.removeComponent(moped.get<WheelEffects>());
    scene.removeComponent(moped.get<HudReadouts>());
    scene.removeComponent(moped.get<RidePrompt>());
}

}  // namespace fd
