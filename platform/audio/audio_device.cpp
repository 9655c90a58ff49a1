// The process-wide output and master volume.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.hpp"

namespace fd {
namespace audio {
namespace {

// Keeps the one output that sources play through, silent until initAudio() swaps it, with the
// master gain and a generation count beside it. Every swap goes through replace(), which raises
// the count; a voice stamped with an older generation is then left alone instead of being updated
// or stopped by id on the wrong output.
struct Device {
    std::unique_ptr<Output> out = makeSilentOutput();
    unsigned generation = 1;
    float master = 1;
};

Device& device() {
    static Device d;
    return d;
}

void replace(std::unique_ptr<Output> next) {
    Device& d = device();
    d.out = std::move(next);
    ++d.generation;
    // Hands the stored volume on, so a mute set before the switch still holds after it.
    d.out->setMasterGain(d.master);
}

}  // namespace

Output& output() { return *device().out; }
unsigned outputGeneration() { return device().generation; }

}  // namespace audio

bool initAudio(bool useDevice) {
    std::unique_ptr<audio::Output> out;
    if (useDevice) out = audio::openOpenAlOutput();
    const bool opened = out != nullptr;
    audio::replace(opened ? std::move(out) : audio::makeSilentOutput());
    return opened;
}

void shutdownAudio() { audio::replace(audio::makeSilentOutput()); }

bool audioDeviceOpen() { return audio::output().isDevice(); }

void setMasterVolume(float v) {
    // std::clamp would let NaN through, so this comes first; infinity mutes too.
    if (!std::isfinite(v)) v = 0;
    audio::device().master = std::clamp(v, 0.0f, 1.0f);
    audio::output().setMasterGain(audio::device().master);
}

float masterVolume() { return audio::device().master; }

}  // namespace fd
