// Building blocks of the synthesised clips.
#include "platform/audio/synth.hpp"

#include <algorithm>

namespace fd::audio {

// A xorshift step: the state fully determines what follows, so one seed gives the same sound as
// long as callers draw in the same order. The low 24 bits become the sample: 0 gives -1 and
// 0xFFFFFF gives 16777215 / 8388607.5 - 1 = 1.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
}

// Works out the share of the gap to the input that lowpass closes per sample: 500 Hz gives 1 -
// e^-0.1425, about 0.13. The filter's state is left alone, so the cutoff may move in mid-note.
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

// The input one sample back has no term because its coefficient is zero in this filter; x1_ is
// kept only to become x2_. The older values must be shifted first, or both would hold the newest.
float BandPass::run(float x) {
    const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float envelope(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    // Where attack and release overlap in a short note, the lower ramp wins. With length 0.3 and
    // release 0.08, t = 0.26 gives 0.04 / 0.08 = 0.5.
    if (release > 0 && t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

namespace {

// Calls fn(at, i, t) for sample i (at t seconds) of a note from `start` for
// `length` seconds, landing at index `at` of a buffer of `size` samples: with
// `wrap` round the circle, else only the samples inside it.
template <class F>
void forNoteSamples(long size, float start, float length, bool wrap, F fn) {
    const long first = std::lround(start * kRate);
    const long n = static_cast<long>(samplesFor(length));
    // The second modulo brings a negative start into range: -30 in a buffer of 100 gives 70.
    long wrapped = ((first % size) + size) % size;
    for (long i = 0; i < n; ++i) {
        long at = first + i;
        if (wrap) {
            at = wrapped;
            if (++wrapped == size) wrapped = 0;
        } else if (at < 0 || at >= size) {
            // A skipped sample still counts in i and t, so a note starting before the buffer
            // enters partway through its envelope.
            continue;
        }
        fn(static_cast<size_t>(at), i, static_cast<float>(i) / kRate);
    }
}

}  // namespace

void addNote(Samples& buf, float start, float length, float hz, float amp, Wave w, float attack, float release,
             bool wrap, float vibrato, Curve* wave) {
    if (buf.empty()) return;
    Osc osc;
    const float dt = Osc::stepOf(hz);
    forNoteSamples(static_cast<long>(buf.size()), start, length, wrap, [&](size_t at, long i, float t) {
        float sample;
        if (vibrato > 0) {
            // Indexed by the note's own sample i, not by its place in the buffer, because the
            // curve starts afresh with each note.
            const float v = wave ? (*wave)[static_cast<size_t>(i)] : vibratoWave(t);
            sample = osc.next(hz * (1 + vibrato * v * std::min(1.0f, t * 3)), w);
        } else {
            sample = osc.step(dt, w);
        }
        buf[at] += amp * envelope(t, length, attack, release) * sample;
    });
}

void addChord(Samples& buf, float start, float length, std::initializer_list<float> hz, float amp, Wave w, float attack,
              float release, bool wrap) {
    if (buf.empty() || hz.size() == 0) return;
    constexpr size_t kMost = 8;
    Osc osc[kMost];
    float dt[kMost];
    const size_t voices = std::min(hz.size(), kMost);
    for (size_t k = 0; k < voices; ++k) dt[k] = Osc::stepOf(hz.begin()[k]);
    forNoteSamples(static_cast<long>(buf.size()), start, length, wrap, [&](size_t at, long, float t) {
        const float level = amp * envelope(t, length, attack, release);
        for (size_t k = 0; k < voices; ++k) buf[at] += level * osc[k].step(dt[k], w);
    });
}

void normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // Silence stays as it is; there is no peak to divide by.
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
    // At i = 0 the sample is wholly s[len], the one that followed the new last sample, so the seam
    // is continuous; the original start then takes over. loopOf folds 24255 samples into 22050
    // this way.
    for (size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / overlap;
        s[i] = s[i] * k + s[len + i] * (1 - k);
    }
    s.resize(len);
}

}  // namespace fd::audio
