// The headless sound output: it accepts every voice and makes no sound; the
// sources' own state (playing, position, one-shots) is unchanged by it.
#include "platform/audio/audio_output.hpp"

namespace fd::audio {
namespace {

class SilentOutput : public Output {
public:
    bool isDevice() const override { return false; }
    int start(const AudioClip&, bool, float, float, float) override {
        next_ = next_ >= 1 << 30 ? 1 : next_ + 1;
        return next_;
    }
    void update(int, bool, float, float) override {}
    void stop(int) override {}
    void setMasterGain(float) override {}

private:
    int next_ = 0;
};

}  // namespace

std::unique_ptr<Output> makeSilentOutput() { return std::make_unique<SilentOutput>(); }

}  // namespace fd::audio
