// Small building blocks for the game's synthesised clips: noise, filters,
// band-limited oscillators, envelopes and the finishing steps (levels,
// attack and release, loop seams). Private to the audio code.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fd::audio {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

using Samples = std::vector<float>;

inline size_t samplesFor(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next();
    float uniform() { return next() * 0.5f + 0.5f; }  // 0..1

private:
    uint32_t state_;
};

// One-pole low-pass; high-pass is the input minus it.
class OnePole {
public:
    explicit OnePole(float cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(float hz);
    float lowpass(float x) { return z_ += a_ * (x - z_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1, z_ = 0;
};

// A resonant band-pass (constant peak gain), retunable every sample.
class BandPass {
public:
    BandPass(float hz, float q) { tune(hz, q); }
    void tune(float hz, float q);
    float run(float x);

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

enum class Wave { Sine, Saw, Square, Triangle };

// Poly-BLEP correction around a discontinuity at phase 0 (t in 0..1, dt the
// phase step).
inline float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// An oscillator with band-limited edges (poly-BLEP) for saw and square.
class Osc {
public:
    explicit Osc(float phase = 0) : phase_(phase) {}
    float next(float hz, Wave w) { return step(stepOf(hz), w); }
    // The phase step of a frequency, and one sample at a given step (a note
    // of one pitch works its step out once).
    static float stepOf(float hz) { return std::clamp(hz / kRate, 0.0f, 0.5f); }
    float step(float dt, Wave w) {
        const float t = phase_;
        float v = 0;
        switch (w) {
            case Wave::Sine:
                v = std::sin(kTwoPi * t);
                break;
            case Wave::Saw:
                v = 2 * t - 1 - blep(t, dt);
                break;
            case Wave::Square: {
                float t2 = t + 0.5f;
                if (t2 >= 1) t2 -= 1;
                v = (t < 0.5f ? 1.0f : -1.0f) + blep(t, dt) - blep(t2, dt);
                break;
            }
            case Wave::Triangle:
                v = 1 - 4 * std::fabs(t - 0.5f);
                break;
        }
        phase_ += dt;
        if (phase_ >= 1) phase_ -= 1;
        return v;
    }

private:
    float phase_;
};

// The values of fn(t) at the sample times t = i / kRate from 0 on, each
// worked out once: every note or hit that follows the same curve from its
// own start reads them instead of working them out again.
class Curve {
public:
    explicit Curve(float (*fn)(float)) : fn_(fn) {}
    float operator[](size_t i) {
        while (values_.size() <= i) values_.push_back(fn_(static_cast<float>(values_.size()) / kRate));
        return values_[i];
    }

private:
    float (*fn_)(float);
    std::vector<float> values_;
};

// The vibrato's wave: sin(2 pi 5.5 t).
inline float vibratoWave(float t) { return std::sin(kTwoPi * 5.5f * t); }

// A decaying sine partial: amp * e^(-t / decay) * sin(2 pi hz t).
inline float partial(float t, float hz, float decay, float amp = 1) {
    return amp * std::exp(-t / decay) * std::sin(kTwoPi * hz * t);
}

// Attack-release envelope for a note of `length` seconds at time t.
float envelope(float t, float length, float attack, float release);

// Adds a note into a buffer; with `wrap` the part past the end comes back
// in at the start (looping music). `wave` holds vibratoWave for notes with
// vibrato (worked out here without it).
void addNote(Samples& buf, float start, float length, float hz, float amp, Wave w, float attack, float release,
             bool wrap, float vibrato = 0, Curve* wave = nullptr);

// Notes of one start, length, level and wave (no vibrato) at the pitches
// `hz` (up to 8), each adding into every sample as addNote would, in turn.
void addChord(Samples& buf, float start, float length, std::initializer_list<float> hz, float amp, Wave w, float attack,
              float release, bool wrap);

// Scales so that the loudest sample is `peak`.
void normalize(Samples& s, float peak);
// Short fade in and fade out for a one-shot (no click at its ends).
void fadeEdges(Samples& s, float attack, float release);
// A loop made of `s` (its length less `overlap` samples): the extra tail is
// crossfaded into the start, so the last sample runs on into the first.
void foldLoop(Samples& s, size_t overlap);

// A one-second loop of `fn(t, noise)` with a crossfaded seam.
template <class F>
Samples loopOf(F fn, uint32_t seed, float peak) {
    const size_t overlap = kRate / 10;
    Samples s(kRate + overlap);
    Noise n(seed);
    for (size_t i = 0; i < s.size(); ++i) s[i] = fn(static_cast<float>(i) / kRate, n);
    foldLoop(s, overlap);
    normalize(s, peak);
    return s;
}

// A one-shot of `seconds` made by `fn(t, noise)`, with a short attack and release.
template <class F>
Samples shotOf(float seconds, F fn, uint32_t seed, float peak) {
    Samples s(samplesFor(seconds));
    Noise n(seed);
    for (size_t i = 0; i < s.size(); ++i) s[i] = fn(static_cast<float>(i) / kRate, n);
    normalize(s, peak);
    fadeEdges(s, 0.003f, 0.03f);
    return s;
}

}  // namespace fd::audio
