// The game's synthesised clips: every name the game plays exists, sounds,
// has the expected length, and loops join without a click while one-shots
// start and end in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio.hpp"

namespace fd {
namespace {

struct ClipCase {
    const char* name;
    bool loop;
    float minSeconds, maxSeconds;
};

const ClipCase kClips[] = {
    {"engine_idle", true, 0.5f, 4},  {"engine_low", true, 0.5f, 4},   {"engine_high", true, 0.5f, 4},
    {"turbo", true, 0.5f, 4},        {"blowoff", false, 0.2f, 1.5f},  {"switchgear", false, 0.1f, 0.6f},
    {"nitro", true, 0.5f, 4},        {"lowcrash", false, 0.4f, 3},    {"startsound", false, 0.5f, 3},
    {"idlesound", true, 0.5f, 4},    {"suttaa", true, 0.5f, 4},       {"skid", true, 0.5f, 4},
    {"gravel", true, 0.5f, 4},       {"startsound1", false, 0.1f, 1}, {"startsound2", false, 0.2f, 1.5f},
    {"record", false, 1, 4},         {"record2", false, 1, 4},        {"record3", false, 1, 4},
    {"record4", false, 1, 4},        {"musa1", true, 4, 30},          {"musa2", true, 4, 30},
    {"musa3", true, 4, 30},          {"buttonpush", false, 0.03f, 0.3f}, {"cash", false, 0.3f, 2},
    {"moottoriminus", false, 0.2f, 1}, {"rengasalas", false, 0.3f, 2}, {"spray", false, 0.3f, 2},
    {"tail", false, 0.2f, 1.5f},     {"licenceplate", false, 0.2f, 1.5f}, {"licenceplate2", false, 0.2f, 1.5f},
    {"carhorn", false, 0.3f, 1.5f},  {"explosion", false, 1, 4},      {"fire", false, 0.5f, 3},
    {"kissa1", false, 0.3f, 1.5f},   {"kissa2", false, 0.3f, 1.5f},   {"possu1", false, 0.2f, 1.5f},
    {"possu2", false, 0.2f, 1.5f},   {"siren", true, 0.5f, 4},
};

float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, s.size())));
}

TEST(AudioClips, EveryNamedClipSoundsAndHasItsShape) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = findAudioClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->loop, c.loop);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const auto& s = clip->samples;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(rms(s), 0.02f);
        if (c.loop) {
            // The join from the last sample to the first is no bigger a
            // jump than the clip makes anywhere inside (the fold itself is
            // checked on its own in the synthesis tests).
            float biggest = 0;
            for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.front() - s.back()), biggest);
        } else {
            // Short attack and release: silence at both ends.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

TEST(AudioClips, TheNameListIsTheClipTable) {
    const auto& names = audioClipNames();
    std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size()) << "a name is listed twice";
    std::set<std::string> expected;
    for (const ClipCase& c : kClips) expected.insert(c.name);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(findAudioClip("no-such-clip"), nullptr);
    // Made once: the same clip every time.
    EXPECT_EQ(findAudioClip("cash"), findAudioClip("cash"));
}

// A run without presentation plays the silent clips: each has the name,
// the loop and the exact length of the clip it stands for, and no samples.
TEST(AudioClips, SilentClipsKeepTheMadeClipsLengths) {
    for (const std::string& name : audioClipNames()) {
        SCOPED_TRACE(name);
        const AudioClip* made = findAudioClip(name);
        const AudioClip* silent = findAudioClip(name, ClipSound::Silent);
        ASSERT_NE(silent, nullptr);
        EXPECT_NE(silent, made);
        EXPECT_EQ(silent->name, made->name);
        EXPECT_EQ(silent->loop, made->loop);
        EXPECT_EQ(silent->sampleRate, made->sampleRate);
        EXPECT_TRUE(silent->samples.empty());
        EXPECT_EQ(silent->frames(), made->samples.size());
        EXPECT_EQ(silent->length(), made->length());
    }
    EXPECT_EQ(findAudioClip("no-such-clip", ClipSound::Silent), nullptr);
    EXPECT_EQ(findAudioClip("cash", ClipSound::Silent), findAudioClip("cash", ClipSound::Silent));
}

// The repeat period (in samples) between minLag and maxLag: the shortest
// lag that correlates nearly as well as the best one, so that a multiple of
// the period does not win.
int period(const std::vector<float>& s, int minLag, int maxLag) {
    const size_t n = std::min<size_t>(s.size(), 11025);
    std::vector<double> score(maxLag + 2, 0);
    double best = 0;
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double acc = 0;
        for (size_t i = 0; i + lag < n; ++i) acc += double(s[i]) * s[i + lag];
        score[lag] = acc / double(n - lag);
        if (lag >= minLag && lag <= maxLag) best = std::max(best, score[lag]);
    }
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (score[lag] >= 0.85 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]) return lag;
    return maxLag;
}

TEST(AudioClips, EngineLoopsRiseFromIdleToHigh) {
    const int idle = period(findAudioClip("engine_idle")->samples, 150, 600);
    const int low = period(findAudioClip("engine_low")->samples, 150, 600);
    const int high = period(findAudioClip("engine_high")->samples, 150, 600);
    const int rate = findAudioClip("engine_idle")->sampleRate;
    // A moped idles in the tens of hertz and each loop sits above the last.
    EXPECT_GT(idle, low);
    EXPECT_GT(low, high);
    EXPECT_GT(rate / float(idle), 30.f);
    EXPECT_LT(rate / float(high), 200.f);
}

}  // namespace
}  // namespace fd
