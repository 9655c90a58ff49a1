// The synthesis building blocks that every clip leans on: loop seams,
// one-shot edges, levels and band-limited oscillators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.hpp"

namespace fd::audio {
namespace {

TEST(AudioSynth, FoldedLoopRunsOnFromItsLastSampleIntoItsFirst) {
    // Noise has no seam of its own: any join of two random points clicks.
    Samples s(1000 + 100);
    Noise n(5);
    OnePole smooth(500);
    for (float& v : s) v = smooth.lowpass(n.next());
    const Samples raw = s;
    foldLoop(s, 100);
    ASSERT_EQ(s.size(), 1000u);
    // The first sample is the one that followed the last in the raw signal.
    EXPECT_FLOAT_EQ(s[0], raw[1000]);
    EXPECT_LE(std::fabs(s.front() - s.back()), std::fabs(raw[1000] - raw[999]) + 1e-6f);
    // Past the crossfade the clip is untouched.
    for (size_t i = 100; i < 1000; ++i) ASSERT_EQ(s[i], raw[i]);
    // Folding leaves a periodic signal unchanged.
    Samples sine(1000 + 100);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(kTwoPi * 10 * i / 1000.0f);
    Samples folded = sine;
    foldLoop(folded, 100);
    for (size_t i = 0; i < 1000; ++i) ASSERT_NEAR(folded[i], sine[i], 1e-4f);
}

TEST(AudioSynth, FadesSilenceBothEndsAndNormalizeSetsThePeak) {
    Samples s(samplesFor(0.5f), 0.5f);
    s[100] = -2;
    normalize(s, 0.8f);
    EXPECT_FLOAT_EQ(s[100], -0.8f);
    fadeEdges(s, 0.01f, 0.05f);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    EXPECT_NEAR(s[s.size() / 2], 0.2f, 1e-6f);  // the middle keeps its level
    Samples quiet(10, 0.0f);
    normalize(quiet, 1);  // silence stays silence, no division by zero
    EXPECT_EQ(quiet[3], 0);
}

TEST(AudioSynth, OscillatorsHoldTheirPitchAndRange) {
    for (Wave w : {Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle}) {
        Osc osc;
        int rising = 0;
        float prev = 0, peak = 0;
        for (int i = 0; i < kRate; ++i) {
            const float v = osc.next(441, w);
            if (i > 0 && prev < 0 && v >= 0) ++rising;
            prev = v;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_NEAR(rising, 441, 2) << static_cast<int>(w);
        EXPECT_LT(peak, 1.3f) << static_cast<int>(w);
    }
}

TEST(AudioSynth, LoopNotesWrapRoundTheEnd) {
    Samples s(kRate, 0.0f);
    addNote(s, 0.9f, 0.2f, 440, 1, Wave::Sine, 0.001f, 0.001f, true);
    float early = 0;
    for (size_t i = 0; i < samplesFor(0.09f); ++i) early = std::max(early, std::fabs(s[i]));
    EXPECT_GT(early, 0.5f);  // the last 0.1 s of the note sounds at the start
    Samples t(kRate, 0.0f);
    addNote(t, 0.9f, 0.2f, 440, 1, Wave::Sine, 0.001f, 0.001f, false);
    EXPECT_EQ(t[100], 0);
}

// The shortcuts of the music give the very samples of the plain notes: a
// chord is its notes added one after another, and a vibrato read from a
// shared curve is the vibrato worked out per note.
TEST(AudioSynth, ChordsAndSharedVibratoGiveTheSamplesOfPlainNotes) {
    struct Case {
        const char* what;
        float start, length;
        Wave wave;
        bool wrap;
    };
    const Case cases[] = {
        {"inside", 0.1f, 0.4f, Wave::Triangle, true},
        {"round the end", 0.8f, 0.5f, Wave::Saw, true},
        {"cut at the end", 0.8f, 0.5f, Wave::Square, false},
        {"from before the start", -0.1f, 0.3f, Wave::Sine, false},
    };
    const float hz[3] = {220, 277.2f, 329.6f};
    for (const Case& c : cases) {
        Samples notes(kRate, 0.25f), chord(kRate, 0.25f);
        for (float f : hz) addNote(notes, c.start, c.length, f, 0.12f, c.wave, 0.05f, 0.1f, c.wrap);
        addChord(chord, c.start, c.length, {hz[0], hz[1], hz[2]}, 0.12f, c.wave, 0.05f, 0.1f, c.wrap);
        EXPECT_EQ(chord, notes) << c.what;

        Samples direct(kRate, 0.0f), shared(kRate, 0.0f);
        Curve vibrato(vibratoWave);
        for (float f : hz) {
            addNote(direct, c.start, c.length, f, 0.2f, c.wave, 0.01f, 0.06f, c.wrap, 0.004f);
            addNote(shared, c.start, c.length, f, 0.2f, c.wave, 0.01f, 0.06f, c.wrap, 0.004f, &vibrato);
        }
        EXPECT_EQ(shared, direct) << c.what;
    }
}

}  // namespace
}  // namespace fd::audio
