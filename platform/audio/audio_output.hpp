// The sound output behind the sources: OpenAL or the silent headless one.
// Sources keep their own state and timing; an output only makes it heard.
#pragma once
#include <memory>

#include "platform/audio.hpp"

namespace fd::audio {

class Output {
public:
    virtual ~Output() = default;
    virtual bool isDevice() const = 0;
    // Starts a voice playing `clip` from `offset` seconds; returns its id,
    // or 0 when the voice cannot sound (no free channel).
    virtual int start(const AudioClip& clip, bool loop, float gain, float pitch, float offset) = 0;
    virtual void update(int voice, bool loop, float gain, float pitch) = 0;
    virtual void stop(int voice) = 0;
    virtual void setMasterGain(float gain) = 0;
};

// The current output and its generation (grows on every change, so voices
// started on an earlier output are known to be gone).
Output& output();
unsigned outputGeneration();

std::unique_ptr<Output> makeSilentOutput();
// nullptr when no device opens.
std::unique_ptr<Output> openOpenAlOutput();

}  // namespace fd::audio
