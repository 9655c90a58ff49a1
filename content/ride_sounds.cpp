#include "content/ride_sounds.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/music_player.hpp"
#include "ride/effect_sounds.hpp"
#include "ride/fire_sound.hpp"
#include "ride/turbo_sound.hpp"
#include "state/names.hpp"

namespace fd {

void buildRideSounds(Scene& scene) {
    // The main bank kick-starts the moped and then putters at idle until
    // the first effect stops it.
    Object& bank = scene.create(names::kEffectsSound);
    bank.add<AudioSource>("idlesound", false, 0.5f);
    bank.add<EffectSounds>();

    // The tail light's bank starts silent.
    Object& tailBank = scene.create(names::kSound3);
    tailBank.add<AudioSource>("", false, 1.0f);
    tailBank.add<EffectSounds>().startsound.clear();

    Object& turbo = scene.create(names::kSound4);
    turbo.add<AudioSource>("turbo", true, 0.2f).pitch = 0.5f;
    turbo.add<TurboSound>();

    Object& fire = scene.create(names::kSound5);
    fire.add<AudioSource>("", false, 1.0f);
    fire.add<FireSound>();

    Object& music = scene.create("music");
    music.add<AudioSource>("musa1", true, 0.45f);
    music.add<MusicPlayer>();
}

}  // namespace fd
