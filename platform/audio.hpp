// Audio: clips the game synthesises itself, sources on scene objects and one
// process-wide output. The app picks the output once with initAudio(true):
// an OpenAL device when one opens, otherwise (and with initAudio(false)) a
// silent output that keeps exactly the same source state, so the headless
// runner and the tests see what a player would hear.
//
// A source on a runtime without presentation (Runtime::setPresentation)
// plays the silent clips and starts no voice on the output; its state is
// the same.
//
// Source time runs with the unscaled frame time (a paused game, time scale
// 0, does not freeze a sound that is already playing). A clip that does not
// loop, and every one-shot, stops playing once its length (divided by the
// pitch) has elapsed. Pitch changes of a clip that is playing glide over
// about 50 ms, so an engine revved by physics steps does not step audibly.
//
// Clip names, each made by the game's own code on first use:
//   engine and moped   "engine_idle", "engine_low", "engine_high" (loops),
//                      "turbo" (loop, the whistle), "blowoff", "switchgear",
//                      "nitro" (loop), "lowcrash", "startsound" (kick start),
//                      "idlesound" (loop, idling putter), "suttaa" (loop,
//                      burnout squeal), "skid" (loop, braking tyre),
//                      "gravel" (loop, rolling on loose ground)
//   start lamps        "startsound1" (lamp beep), "startsound2" (green)
//   finish fanfares    "record", "record2", "record3", "record4"
//   effects            "buttonpush", "cash", "moottoriminus" (price drop),
//                      "rengasalas" (tyre change), "spray" (paint can),
//                      "tail" (tail light scraping the road), "licenceplate",
//                      "licenceplate2" (plate rattle, the wheelie warning),
//                      "carhorn", "explosion", "fire", "kissa1", "kissa2"
//                      (cat), "possu1", "possu2" (pig), "siren" (loop,
//                      the police car)
//   music              "musa1", "musa2", "musa3" (short looping tunes)
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace fd {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;  // mono, -1..1; none in a silent clip
    bool loop = false;           // its end joins its start without a click
    size_t silentFrames = 0;     // a silent clip's length in samples
    size_t frames() const { return samples.empty() ? silentFrames : samples.size(); }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }
};

// The clip with this name (made on first use), or nullptr. A silent clip
// has the same name, loop and length as the made one but no samples: what a
// run without presentation plays (nothing hears it, and working out the
// sound is most of the work of a short headless run).
enum class ClipSound { Made, Silent };
const AudioClip* findAudioClip(std::string_view name, ClipSound sound = ClipSound::Made);
// Every clip name, in the order listed above.
const std::vector<std::string>& audioClipNames();

// Chooses the output: true when an OpenAL device opened. Sources that are
// playing keep their state but fall silent when the output changes.
bool initAudio(bool useDevice);
void shutdownAudio();
bool audioDeviceOpen();

// Scales every source; 0 silences the game (the mute setting).
void setMasterVolume(float volume);
float masterVolume();

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName, bool looping = false, float vol = 1)
        : clip(std::move(clipName)), loop(looping), volume(vol) {}
    ~AudioSource() override;

    std::string clip;  // the source's own clip, by name
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; also shifts the one-shots
    bool playOnStart = false;

    // Plays the own clip from its start (restarting it when it plays).
    void play();
    // Stops the own clip and every one-shot of this source.
    void stop();
    // Plays a clip once over whatever plays, at volume x volumeScale.
    void playOneShot(std::string_view clipName, float volumeScale = 1);
    // The own clip or a one-shot is still sounding.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    // Seconds into the own clip.
    float time() const { return playing_ ? main_.position : 0; }
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // Advances the source by unscaled seconds; the frame update calls it.
    void advance(float dt);

    void onStart() override;
    void onUpdate(float dt) override {
        if (isPlaying()) advance(dt);
    }
    void onDisabled() override { stop(); }
    void onRemoved() override { stop(); }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        float length = 0;  // the clip's, seconds (a made clip never changes)
        float position = 0;
        float scale = 1;
        float heardPitch = 1;  // follows `pitch` smoothly on the own clip
        int id = 0;            // the output's voice, 0 when silent
        unsigned generation = 0;
    };
    // The clip by name, silent without presentation, and a voice for it on
    // the output (none for a silent clip).
    const AudioClip* clipNamed(std::string_view name) const;
    int startVoice(const AudioClip& c, bool looping, float gain, float heardPitch) const;
    void push(Voice& v, bool looping) const;
    void release(Voice& v) const;

    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace fd
