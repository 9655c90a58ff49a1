// The OpenAL output: one buffer per clip (16-bit mono, made on first use)
// and a pool of sources, all relative to the listener (the game's sounds
// are not placed in space).
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_output.hpp"

namespace fd::audio {
namespace {

// Upper bound on sounds held at once; start() returns 0 beyond it.
constexpr size_t kMaxSources = 48;

class OpenAlOutput : public Output {
public:
    OpenAlOutput(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) { channels_.reserve(kMaxSources); }
    ~OpenAlOutput() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. The context is made non-current before it is destroyed, and the device closes
        // last.
        for (Channel& c : channels_) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        }
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    bool isDevice() const override { return true; }

    // Returns the voice number for update() and stop(), or 0 when the clip has no buffer or no
    // channel is free. The channel stays taken until stop(), even after the sound has played out.
    int start(const AudioClip& clip, bool loop, float gain, float pitch, float offset) override {
        ALuint buf = buffer(clip);
        Channel* ch = freeChannel();
        if (!buf || !ch) return 0;
        // Voice numbers run from 1 to 1 << 30 and then start at 1 again, so 0 keeps its meaning of
        // free.
        ch->voice = nextVoice_ = nextVoice_ >= 1 << 30 ? 1 : nextVoice_ + 1;
        alSourcei(ch->source, AL_BUFFER, static_cast<ALint>(buf));
        alSourcei(ch->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(ch->source, AL_GAIN, gain);
        alSourcef(ch->source, AL_PITCH, pitch);
        alSourcef(ch->source, AL_SEC_OFFSET, offset);
        alSourcePlay(ch->source);
        return ch->voice;
    }

    void update(int voice, bool loop, float gain, float pitch) override {
        Channel* ch = find(voice);
        if (!ch) return;
        alSourcei(ch->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(ch->source, AL_GAIN, gain);
        alSourcef(ch->source, AL_PITCH, pitch);
    }

    void stop(int voice) override {
        Channel* ch = find(voice);
        if (!ch) return;
        alSourceStop(ch->source);
        // Detaches the buffer, leaving the source empty for the next start() that takes this
        // channel.
        alSourcei(ch->source, AL_BUFFER, 0);
        ch->voice = 0;
    }

    void setMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

private:
    struct Channel {
        ALuint source = 0;
        int voice = 0;  // 0: free
    };

    // Buffers are kept by the clip's address, so a clip must stay in place with its samples
    // unchanged while this output lives. A failed upload is stored as 0 and not tried again.
    ALuint buffer(const AudioClip& clip) {
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        std::vector<int16_t> pcm(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
            // Clamped first, since a sample beyond full scale would not fit 16 bits: 1.5 gives
            // 32767, 0.5 gives 16384, -1 gives -32767.
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            buf = 0;
        }
        buffers_[&clip] = buf;
        return buf;
    }

    Channel* find(int voice) {
        // Free channels carry voice 0, so without this test a failed start's 0 would match one of
        // them.
        if (voice == 0) return nullptr;
        for (Channel& c : channels_)
            if (c.voice == voice) return &c;
        return nullptr;
    }

    // Reuses a stopped channel before making a new source, so sources are created only as more
    // sounds overlap.
    Channel* freeChannel() {
        for (Channel& c : channels_)
            if (c.voice == 0) return &c;
        if (channels_.size() >= kMaxSources) return nullptr;
        Channel c;
        alGenSources(1, &c.source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(c.source, AL_POSITION, 0, 0, 0);
        channels_.push_back(c);
        return &channels_.back();
    }

    ALCdevice* dev_;
    ALCcontext* ctx_;
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, ALuint> buffers_;
    int nextVoice_ = 0;
};

}  // namespace

// Opens the default device. On failure it undoes what it had opened and returns null; on success
// the output owns both device and context.
std::unique_ptr<Output> openOpenAlOutput() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(dev, ctx);
}

}  // namespace fd::audio
