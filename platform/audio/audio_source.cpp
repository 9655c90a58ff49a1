// Audio sources: the own clip, looping or not, and one-shots laid over it.
// Playing state and positions are kept here and advanced with the frame
// time; the output only follows.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.hpp"

namespace fd {
namespace {

float safePitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.01f, 10.0f) : 1.0f; }
float safeGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }
constexpr float kPitchGlide = 0.05f;  // seconds

}  // namespace

AudioSource::~AudioSource() { stop(); }

void AudioSource::push(Voice& v, bool looping) const {
    if (v.id == 0 || v.generation != audio::outputGeneration()) return;
    audio::output().update(v.id, looping, safeGain(volume * v.scale), v.heardPitch);
}

void AudioSource::release(Voice& v) const {
    if (v.id != 0 && v.generation == audio::outputGeneration()) audio::output().stop(v.id);
    v.id = 0;
}

const AudioClip* AudioSource::clipNamed(std::string_view name) const {
    return findAudioClip(name, presenting() ? ClipSound::Made : ClipSound::Silent);
}

int AudioSource::startVoice(const AudioClip& c, bool looping, float gain, float heardPitch) const {
    return c.samples.empty() ? 0 : audio::output().start(c, looping, gain, heardPitch, 0);
}

void AudioSource::play() {
    release(main_);
    const AudioClip* c = clipNamed(clip);
    playing_ = c != nullptr && c->frames() > 0;
    main_ = Voice{};
    if (!playing_) return;
    main_.clip = c;
    main_.length = c->length();
    main_.heardPitch = safePitch(pitch);
    main_.generation = audio::outputGeneration();
    main_.id = startVoice(*c, loop, safeGain(volume), main_.heardPitch);
}

void AudioSource::stop() {
    release(main_);
    playing_ = false;
    main_ = Voice{};
    for (Voice& v : oneShots_) release(v);
    oneShots_.clear();
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    const AudioClip* c = clipNamed(clipName);
    if (!c || c->frames() == 0) return;
    Voice v;
    v.clip = c;
    v.length = c->length();
    v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0;
    v.heardPitch = safePitch(pitch);
    v.generation = audio::outputGeneration();
    v.id = startVoice(*c, false, safeGain(volume * v.scale), v.heardPitch);
    oneShots_.push_back(v);
}

void AudioSource::onStart() {
    if (playOnStart && !playing_) play();
}

void AudioSource::advance(float dt) {
    // A stopped source has nothing to move on: most of a ride's sources
    // wait for their moment, and the frame passes them all.
    if (!isPlaying()) return;
    if (!(dt > 0)) dt = 0;
    const float target = safePitch(pitch);
    if (playing_) {
        const float len = main_.length;
        main_.heardPitch += (target - main_.heardPitch) * std::min(1.0f, dt / kPitchGlide);
        main_.position += dt * main_.heardPitch;
        if (main_.position >= len) {
            if (loop && len > 0) {
                main_.position = std::fmod(main_.position, len);
            } else {
                release(main_);
                playing_ = false;
                main_ = Voice{};
            }
        }
        // A silent voice (none on the output) has nothing to follow.
        if (playing_ && main_.id != 0) push(main_, loop);
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        it->heardPitch = target;
        it->position += dt * target;
        if (it->position >= it->length) {
            release(*it);
            it = oneShots_.erase(it);
        } else {
            if (it->id != 0) push(*it, false);
            ++it;
        }
    }
}

}  // namespace fd
