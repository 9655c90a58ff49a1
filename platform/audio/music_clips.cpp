// Start lamp beeps, the finish fanfares and the three short music loops.
// The loops are rendered round a circle: a note or a drum hit running past
// the end comes back in at the start, so each tune repeats seamlessly.
#include <algorithm>

#include "platform/audio/clips.hpp"

namespace fd::audio {
namespace {

Samples beep(float seconds, float hz, float second, Wave w) {
    Osc a, b;
    OnePole lp(5000);
    return shotOf(
        seconds,
        [&](float t, Noise&) {
            return envelope(t, seconds, 0.005f, 0.08f) * lp.lowpass(a.next(hz, w) + 0.4f * b.next(second, Wave::Sine));
        },
        61, 0.7f);
}

Samples lampBeep() { return beep(0.3f, 880, 1760, Wave::Sine); }
Samples greenBeep() { return beep(0.7f, 1320, 1760, Wave::Square); }

// The curves every brass note of a fanfare follows from its start.
struct BrassCurves {
    Curve opening{[](float t) { return std::exp(-t / 0.6f); }};
    Curve vibrato{vibratoWave};
};

// A brass note: a saw whose low-pass opens with the attack.
void brass(Samples& s, float at, float seconds, float note, float amp, BrassCurves& c) {
    Osc osc, osc2(0.3f);
    OnePole lp(500);
    const float hz = midiHz(note);
    const size_t first = samplesFor(at);
    for (size_t j = 0; j < samplesFor(seconds) && first + j < s.size(); ++j) {
        const float t = static_cast<float>(j) / kRate;
        const float env = envelope(t, seconds, 0.03f, std::min(0.2f, seconds * 0.4f));
        lp.setCutoff(600 + 3500 * env * c.opening[j]);
        const float vib = 1 + 0.006f * c.vibrato[j] * std::min(1.0f, t * 2);
        s[first + j] += amp * env * lp.lowpass(osc.next(hz * vib, Wave::Saw) + 0.5f * osc2.next(hz * 1.003f, Wave::Saw));
    }
}

struct FanfareNote {
    float at, seconds, note;
};

Samples fanfare(std::initializer_list<FanfareNote> melody, std::initializer_list<float> chord, float chordAt) {
    float end = 0;
    for (const FanfareNote& n : melody) end = std::max(end, n.at + n.seconds);
    Samples s(samplesFor(end + 0.1f), 0.0f);
    BrassCurves curves;
    for (const FanfareNote& n : melody) brass(s, n.at, n.seconds, n.note, 1, curves);
    for (float c : chord) brass(s, chordAt, end - chordAt, c, 0.45f, curves);
    normalize(s, 0.85f);
    fadeEdges(s, 0.003f, 0.05f);
    return s;
}

Samples record1() {
    return fanfare({{0, 0.13f, 72}, {0.14f, 0.13f, 76}, {0.28f, 0.13f, 79}, {0.42f, 1.0f, 84}}, {60, 64, 67}, 0.42f);
}
Samples record2() {
    return fanfare({{0, 0.12f, 67}, {0.13f, 0.12f, 72}, {0.26f, 0.12f, 76}, {0.39f, 0.25f, 79}, {0.66f, 0.12f, 76},
                    {0.79f, 1.0f, 79}},
                   {60, 64, 72}, 0.79f);
}
Samples record3() {
    return fanfare({{0, 0.1f, 74}, {0.1f, 0.1f, 78}, {0.2f, 0.1f, 81}, {0.32f, 0.3f, 86}, {0.66f, 0.1f, 81},
                    {0.78f, 1.1f, 86}},
                   {62, 66, 69}, 0.78f);
}
Samples record4() {
    return fanfare({{0, 0.15f, 72}, {0.18f, 0.15f, 72}, {0.36f, 0.15f, 72}, {0.56f, 1.2f, 79}}, {55, 60, 64}, 0.56f);
}

// The curves every drum hit of a loop follows from its start.
struct DrumCurves {
    Curve kickFall{[](float t) { return std::exp(-t / 0.12f); }};
    Curve kickWave{[](float t) {
        const float phase = 45 * t + 90 * 0.04f * (1 - std::exp(-t / 0.04f));
        return std::sin(kTwoPi * phase);
    }};
    Curve snareFall{[](float t) { return std::exp(-t / 0.05f); }};
    Curve snareTone{[](float t) { return partial(t, 190, 0.04f, 0.6f); }};
    Curve hatFall{[](float t) { return std::exp(-t / 0.012f); }};
};

// Drum hits added round the circle; fn(j, noise) is the hit's sample j.
template <class F>
void hit(Samples& s, float at, float seconds, Noise& n, F fn) {
    const long first = std::lround(at * kRate), size = static_cast<long>(s.size());
    long to = (first % size + size) % size;
    for (long j = 0; j < static_cast<long>(samplesFor(seconds)); ++j) {
        s[static_cast<size_t>(to)] += fn(static_cast<size_t>(j), n);
        if (++to == size) to = 0;
    }
}

void kick(Samples& s, float at, Noise& n, float amp, DrumCurves& c) {
    hit(s, at, 0.3f, n, [&](size_t j, Noise&) { return amp * c.kickFall[j] * c.kickWave[j]; });
}
void snare(Samples& s, float at, Noise& n, float amp, DrumCurves& c) {
    hit(s, at, 0.2f, n, [&](size_t j, Noise& nz) { return amp * (0.8f * nz.next() * c.snareFall[j] + c.snareTone[j]); });
}
void hat(Samples& s, float at, Noise& n, float amp, DrumCurves& c) {
    hit(s, at, 0.06f, n, [&](size_t j, Noise& nz) { return amp * nz.next() * c.hatFall[j]; });
}

// Runs a one-pole low-pass twice round a loop so that its state at the
// start matches the end; two loops of one length side by side, so that the
// two filters run at once.
void loopLowpass(Samples& a, float hzA, Samples& b, float hzB) {
    OnePole lpA(hzA), lpB(hzB);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        lpA.lowpass(a[i]);
        lpB.lowpass(b[i]);
    }
    for (size_t i = n; i < a.size(); ++i) lpA.lowpass(a[i]);
    for (size_t i = n; i < b.size(); ++i) lpB.lowpass(b[i]);
    for (size_t i = 0; i < n; ++i) {
        a[i] = lpA.lowpass(a[i]);
        b[i] = lpB.lowpass(b[i]);
    }
    for (size_t i = n; i < a.size(); ++i) a[i] = lpA.lowpass(a[i]);
    for (size_t i = n; i < b.size(); ++i) b[i] = lpB.lowpass(b[i]);
}
void loopHighpass(Samples& s, float hz) {
    OnePole lp(hz);
    for (float v : s) lp.lowpass(v);
    for (float& v : s) v -= lp.lowpass(v);
}

struct Tune {
    float bpm;
    int chords[4][3];   // one triad (midi notes) per bar
    int melody[16];     // per half beat of a bar pattern: chord tone index 0..2 (+3 an octave up), -1 rest
    Wave lead, bass;
    float leadAmp;
    bool pad, backbeat;
    uint32_t seed;
};

Samples music(const Tune& tune) {
    const float beat = 60 / tune.bpm, bar = 4 * beat;
    Samples s(samplesFor(4 * bar), 0.0f);
    Samples bassLine(s.size(), 0.0f), leadLine(s.size(), 0.0f);
    Noise n(tune.seed);
    DrumCurves drums;
    Curve vibrato(vibratoWave);
    for (int b = 0; b < 4; ++b) {
        const float t0 = b * bar;
        const int* chord = tune.chords[b];
        // Bass: root eighths, the fifth on the last two.
        for (int e = 0; e < 8; ++e) {
            const int note = (e >= 6 ? chord[2] : chord[0]) - 24;
            addNote(bassLine, t0 + e * beat / 2, beat / 2 * 0.9f, midiHz(static_cast<float>(note)), 0.5f, tune.bass,
                    0.005f, 0.05f, true);
        }
        // Lead: the pattern over this bar's chord; the last bar answers an octave lower.
        for (int h = 0; h < 16; ++h) {
            const int k = tune.melody[h];
            if (k < 0) continue;
            int len = 1;
            while (h + len < 16 && tune.melody[h + len] == -2) ++len;
            const int note = chord[k % 3] + 12 * (k / 3) + (b == 3 ? 0 : 12);
            addNote(leadLine, t0 + h * beat / 4, len * beat / 4 * 0.95f, midiHz(static_cast<float>(note)),
                    tune.leadAmp, tune.lead, 0.01f, 0.06f, true, 0.004f, &vibrato);
        }
        if (tune.pad) {
            auto hz = [&](int c) { return midiHz(static_cast<float>(chord[c])); };
            addChord(s, t0, bar, {hz(0), hz(1), hz(2)}, 0.12f, Wave::Triangle, 0.3f, 0.4f, true);
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0 || !tune.backbeat) kick(s, t0 + q * beat, n, 0.9f, drums);
            if (q % 2 == 1 && tune.backbeat) snare(s, t0 + q * beat, n, 0.5f, drums);
            hat(s, t0 + q * beat + beat / 2, n, 0.25f, drums);
            hat(s, t0 + q * beat, n, 0.15f, drums);
        }
    }
    loopLowpass(bassLine, 700, leadLine, 4000);
    for (size_t i = 0; i < s.size(); ++i) s[i] += bassLine[i] + leadLine[i];
    loopHighpass(s, 25);
    normalize(s, 0.8f);
    return s;
}

// Pattern marks: 0..5 chord tones, -1 rest, -2 holds the previous note.
Samples music1() {
    return music({120,
                  {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}},
                  {0, -2, 2, -2, 1, -1, 2, 3, -2, -2, 2, -1, 1, -2, 0, -1},
                  Wave::Square, Wave::Saw, 0.22f, false, true, 71});
}
Samples music2() {
    return music({140,
                  {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}},
                  {2, 1, 0, 1, 2, -2, 3, -2, 4, 3, 2, -1, 1, -2, -2, -1},
                  Wave::Saw, Wave::Square, 0.16f, false, true, 72});
}
Samples music3() {
    return music({100,
                  {{62, 65, 69}, {55, 59, 62}, {62, 65, 69}, {57, 60, 64}},
                  {0, -2, -2, 1, -2, -2, 2, -2, 4, -2, -2, -2, 2, -2, 1, -2},
                  Wave::Triangle, Wave::Triangle, 0.35f, true, false, 73});
}

}  // namespace

const std::vector<Recipe>& musicRecipes() {
    static const std::vector<Recipe> r = {
        {"startsound1", false, lampBeep, 6615}, {"startsound2", false, greenBeep, 15435}, {"record", false, record1, 33516},
        {"record2", false, record2, 41675},      {"record3", false, record3, 43659},       {"record4", false, record4, 41013},
        {"musa1", true, music1, 176400},          {"musa2", true, music2, 151200},           {"musa3", true, music3, 211680},
    };
    return r;
}

}  // namespace fd::audio
