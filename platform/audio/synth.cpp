// Building blocks of the synthesised clips.
#include "platform/audio/synth.hpp"

#include <algorithm>

namespace fd::audio {
namespace {

// Poly-BLEP correction around a discontinuity at phase 0 (t in 0..1, dt the
// phase step).
float blep(float t, float dt) {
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

}  // namespace

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
}

void OnePole::setCutoff(float hz) {
    a_ = 1 - std::exp(-kTwoPi * std::clamp(hz, 1.0f, kRate * 0.49f) / kRate);
}

void BandPass::tune(float hz, float q) {
    const float w = kTwoPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w) / (2 * std::max(q, 0.1f));
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

float BandPass::run(float x) {
    const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float Osc::next(float hz, Wave w) {
    const float dt = std::clamp(hz / kRate, 0.0f, 0.5f);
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

float envelope(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

void addNote(Samples& buf, float start, float length, float hz, float amp, Wave w, float attack, float release,
             bool wrap, float vibrato, Curve* wave) {
    if (buf.empty()) return;
    Osc osc;
    const long first = std::lround(start * kRate);
    const long n = static_cast<long>(samplesFor(length));
    const long size = static_cast<long>(buf.size());
    long wrapped = ((first % size) + size) % size;  // where sample i lands when wrapping
    for (long i = 0; i < n; ++i) {
        long at = first + i;
        if (wrap) {
            at = wrapped;
            if (++wrapped == size) wrapped = 0;
        } else if (at < 0 || at >= size) {
            continue;
        }
        const float t = static_cast<float>(i) / kRate;
        const float v = vibrato > 0 ? (wave ? (*wave)[static_cast<size_t>(i)] : vibratoWave(t)) : 0;
        const float f = vibrato > 0 ? hz * (1 + vibrato * v * std::min(1.0f, t * 3)) : hz;
        buf[static_cast<size_t>(at)] += amp * envelope(t, length, attack, release) * osc.next(f, w);
    }
}

void normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

void fadeEdges(Samples& s, float attack, float release) {
    const size_t a = std::min(s.size(), samplesFor(attack));
    const size_t r = std::min(s.size(), samplesFor(release));
    for (size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / a;
    for (size_t i = 0; i < r; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / r;
}

void foldLoop(Samples& s, size_t overlap) {
    if (overlap == 0 || overlap >= s.size()) return;
    const size_t len = s.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / overlap;
        s[i] = s[i] * k + s[len + i] * (1 - k);
    }
    s.resize(len);
}

}  // namespace fd::audio
