#include "content/ride_sounds.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/musat.hpp"
#include "ride/sound1.hpp"
#include "ride/sound5.hpp"
#include "ride/turbosound.hpp"

namespace fd {

void buildRideSounds(Scene& scene) {
    // The main bank kick-starts the moped and then putters at idle until
    // the first effect stops it.
    Object& bank = scene.create("sound1");
    bank.add<AudioSource>("idlesound", false, 0.5f);
    bank.add<sound1>();

    // The tail light's bank starts silent.
    Object& tailBank = scene.create("sound3");
    tailBank.add<AudioSource>("", false, 1.0f);
    tailBank.add<sound1>().startsound.clear();

    Object& turbo = scene.create("sound4");
    turbo.add<AudioSource>("turbo", true, 0.2f).pitch = 0.5f;
    turbo.add<turbosound>();

    Object& fire = scene.create("sound5");
    fire.add<AudioSource>("", false, 1.0f);
    fire.add<sound5>();

    Object& music = scene.create("music");
    music.add<AudioSource>("musa1", true, 0.45f);
    music.add<musat>();
}

}  // namespace fd
