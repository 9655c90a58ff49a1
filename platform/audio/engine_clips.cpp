// Engine and tyre sounds. The engine loops are trains of two-stroke firing
// pulses: every period a short pop ringing through two exhaust resonances
// and a puff of noise, over the firing note and its second harmonic. Each
// loop holds a whole number of firing periods, so it repeats seamlessly.
#include <algorithm>

#include "platform/audio/clips.hpp"

namespace fd::audio {
namespace {

// Computes the engine, gear, crash and tyre clips. engineLoop() and startSound() add firing()
// pulses into a buffer and filter it afterwards, with an EngineVoice giving the character of the
// engine; the other functions pass shotOf() or loopOf() a lambda that carries filter and phase
// state from sample to sample. Noise comes from fixed seeds, and the table at the end hands the
// functions to the clip bank.
struct EngineVoice {
    // Has to divide kRate evenly and be above zero: 450 gives 49 firings in the one-second loop,
    // while 451 would leave a broken one at the join.
    int period;       // samples per firing: the note is kRate / period
    float res1, res2; // exhaust resonances, Hz
    float noise;      // puff of noise per firing
    float jitter;     // firing-to-firing strength variation
    float bright;     // final low-pass cutoff, Hz
    uint32_t seed;
};

// One firing pulse at time t (seconds since the firing).
float firing(float t, const EngineVoice& v, float strength, Noise& n) {
    // The lower resonance rings longer than the upper one. Only the ringing scales with strength;
    // the noise puff is the same for every firing.
    return strength * (partial(t, v.res1, 0.0045f) + 0.5f * partial(t, v.res2, 0.0018f)) +
           v.noise * n.next() * std::exp(-t / 0.003f);
}

Samples engineLoop(const EngineVoice& v) {
    // A tenth of a second beyond the loop, which foldLoop() uses up to make the join, leaving the
    // one second that the table declares.
    const size_t overlap = kRate / 10;
    Samples s(kRate + overlap, 0.0f);
    Noise n(v.seed);
    for (size_t c0 = 0; c0 < s.size(); c0 += v.period) {
        // Drawn once per firing, so a whole pop is stronger or weaker rather than its single
        // samples.
        const float strength = 1 + v.jitter * n.next();
        // A pulse stops where the next begins, and the last one at the end of the buffer.
        for (int j = 0; j < v.period && c0 + j < s.size(); ++j)
            s[c0 + j] += firing(static_cast<float>(j) / kRate, v, strength, n);
    }
    const float f0 = static_cast<float>(kRate) / v.period;
    OnePole hiss(1800), lp(v.bright), dc(30);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // f0 is a whole number of hertz for the periods used below, so both sines complete whole
        // cycles in the loop.
        s[i] += 0.35f * std::sin(kTwoPi * f0 * t) + 0.2f * std::sin(kTwoPi * 2 * f0 * t + 0.7f);
        s[i] += 0.08f * hiss.lowpass(n.next());
        // The 30 Hz high-pass takes out any constant offset and lies below the lowest firing note,
        // 45 Hz.
        s[i] = dc.highpass(lp.lowpass(s[i]));
    }
    // Fold first: the join can change the peaks, and the level has to be set on the finished loop.
    foldLoop(s, overlap);
    normalize(s, 0.8f);
    return s;
}

// The periods give firing notes of 49, 70, 90 and 45 Hz in the order below.
Samples engineIdle() { return engineLoop({450, 380, 1400, 0.4f, 0.12f, 3500, 11}); }
Samples engineLow() { return engineLoop({315, 520, 1700, 0.5f, 0.10f, 4000, 12}); }
Samples engineHigh() { return engineLoop({245, 700, 2300, 0.7f, 0.08f, 5000, 13}); }
Samples idleSound() { return engineLoop({490, 330, 1200, 0.35f, 0.2f, 3000, 14}); }

Samples turbo() {
    double phase = 0;
    BandPass air(3000, 6);
    return loopOf(
        [&](float t, Noise& n) {
            // Wavers by 0.4 percent, about 10 Hz either way. Both the 2600 Hz tone and the 6 Hz
            // waver fit one second in whole cycles, which lets the loop close.
            phase += 2600.0 * (1 + 0.004 * std::sin(kTwoPi * 6 * t)) / kRate;
            return 0.7f * static_cast<float>(std::sin(kTwoPi * phase)) + 0.8f * air.run(n.next());
        },
        21, 0.6f);
}

Samples blowoff() {
    BandPass band(3500, 2);
    return shotOf(
        0.7f,
        [&](float t, Noise& n) {
            // The band slides from 3500 to 900 Hz over 0.6 s, passing 2200 Hz at 0.3 s.
            band.tune(3500 - 2600 * std::min(1.0f, t / 0.6f), 2);
            const float chatter = t < 0.2f ? 0.7f + 0.3f * std::sin(kTwoPi * 25 * t) : 1.0f;
            return band.run(n.next()) * std::exp(-t / 0.18f) * chatter * std::min(1.0f, t / 0.005f);
        },
        22, 0.85f);
}

Samples switchGear() {
    OnePole hp(2000);
    double phase = 0;
    return shotOf(
        0.3f,
        [&](float t, Noise& n) {
            // The thump drops from 140 Hz towards 55 Hz within a few hundredths of a second.
            phase += (55 + 85 * std::exp(-t / 0.03f)) / kRate;
            const float thump = std::exp(-t / 0.05f) * static_cast<float>(std::sin(kTwoPi * phase));
            const float click = hp.highpass(n.next()) * std::exp(-t / 0.002f);
            return thump + 0.8f * click + partial(t, 1850, 0.03f, 0.3f) + partial(t, 2900, 0.02f, 0.2f);
        },
        23, 0.8f);
}

Samples nitro() {
    BandPass roar(1100, 0.8f), hiss(4000, 1.5f);
    OnePole rumble(300);
    return loopOf(
        [&](float t, Noise& n) {
            // Fourteen whole flutters fit in the one-second loop, so the level matches at the
            // join.
            const float flutter = 1 + 0.15f * std::sin(kTwoPi * 14 * t);
            return flutter * (0.7f * roar.run(n.next()) + 0.8f * rumble.lowpass(n.next()) + 0.3f * hiss.run(n.next()));
        },
        24, 0.7f);
}

Samples lowCrash() {
    // A generator apart from the lambda's noise: the hits are drawn once, before any sample, and
    // its fixed seed gives the same crash every time.
    Noise pick(25);
    struct Hit {
        float at, f1, f2, f3, decay;
    };
    std::vector<Hit> hits;
    // Multiplying two random numbers crowds the hits towards the start, with none later than 0.6
    // s.
    for (int k = 0; k < 6; ++k)
        hits.push_back({0.6f * pick.uniform() * pick.uniform(), 500 + 2500 * pick.uniform(), 700 + 2300 * pick.uniform(),
                        1500 + 1500 * pick.uniform(), 0.08f + 0.12f * pick.uniform()});
    OnePole body(2500);
    BandPass scrape(1800, 3);
    double phase = 0;
    return shotOf(
        1.3f,
        [&](float t, Noise& n) {
            phase += (40 + 50 * std::exp(-t / 0.08f)) / kRate;
            float v = std::exp(-t / 0.12f) * static_cast<float>(std::sin(kTwoPi * phase));
            body.setCutoff(300 + 2200 * std::exp(-t / 0.2f));
            v += 1.2f * body.lowpass(n.next()) * std::exp(-t / 0.25f);
            for (const Hit& h : hits) {
                // Time since this hit; it stays out of the sum until its moment comes.
                const float u = t - h.at;
                if (u >= 0) v += partial(u, h.f1, h.decay, 0.3f) + partial(u, h.f2, h.decay, 0.2f) + partial(u, h.f3, h.decay / 2, 0.15f);
            }
            // The scrape enters at 0.1 s and its envelope ends at 1 s, leaving the last 0.3 s to
            // the decaying parts.
            if (t > 0.1f) v += 0.5f * scrape.run(n.next()) * envelope(t - 0.1f, 0.9f, 0.05f, 0.5f);
            return v;
        },
        26, 0.9f);
}

// Kick start: a few slow coughs, then the engine catches, revs once and
// settles to idle.
Samples startSound() {
    // Gives the pops their colour; their timing comes from the list below, not from the period.
    const EngineVoice v{450, 420, 1500, 0.5f, 0.15f, 3800, 27};
    Samples s(samplesFor(1.6f), 0.0f);
    Noise n(27);
    std::vector<float> pops = {0.12f, 0.3f, 0.44f};
    for (float t = 0.55f; t < 1.6f;) {
        pops.push_back(t);
        // The firing rate climbs from 20 to 60 Hz, jumps to 75 for the rev and drops to 50 for
        // idle. Each step is one period: the pop at 0.55 s puts the next at 0.6 s, where the rate
        // is 25 Hz and the one after lands at 0.64 s.
        float hz = t < 0.95f ? 20 + 40 * (t - 0.55f) / 0.4f : t < 1.2f ? 75 : 50;
        t += 1 / hz;
    }
    for (float at : pops) {
        const size_t first = samplesFor(at);
        const float strength = (at < 0.5f ? 1.4f : 1.0f) + v.jitter * n.next();
        // Pops ring for 20 ms but come about 13 ms apart in the rev, so they are added together,
        // not written over each other.
        for (size_t j = 0; j < samplesFor(0.02f) && first + j < s.size(); ++j)
            s[first + j] += firing(static_cast<float>(j) / kRate, v, strength, n);
    }
    OnePole hp(3000), lp(v.bright);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The extra noise dies within some hundredths of a second: the click of the kick itself.
        s[i] = lp.lowpass(s[i] + 0.6f * hp.highpass(n.next()) * std::exp(-t / 0.01f));
    }
    normalize(s, 0.85f);
    fadeEdges(s, 0.003f, 0.25f);
    return s;
}

// A tyre squeal: a wavering tone with its overtones over road noise.
Samples squeal(float hz, float bandHz, uint32_t seed) {
    double phase = 0;
    BandPass band(bandHz, 1.2f);
    OnePole rumble(500);
    return loopOf(
        [&, hz](float t, Noise& n) {
            // The two wavers together bend the pitch by at most 4 percent, 864 to 936 Hz for the
            // burnout. Tone and wavers all have whole-number frequencies, so the phase ends the
            // one-second loop on a full turn.
            phase += hz * (1 + 0.03f * std::sin(kTwoPi * 3 * t) + 0.01f * std::sin(kTwoPi * 7 * t)) / kRate;
            const float p = static_cast<float>(kTwoPi * phase);
            const float tone = std::sin(p) + 0.3f * std::sin(2 * p) + 0.15f * std::sin(3 * p);
            return (1 + 0.2f * std::sin(kTwoPi * 11 * t)) * 0.6f * tone + 0.5f * band.run(n.next()) +
                   0.4f * rumble.lowpass(n.next());
        },
        seed, 0.7f);
}

Samples burnout() { return squeal(900, 1200, 28); }
Samples skid() { return squeal(1500, 2500, 29); }

Samples gravel() {
    BandPass crackle(2500, 1), grit(900, 1);
    OnePole rumble(400);
    return loopOf(
        [&](float, Noise& n) {
            // Rare kicks set the crackle band ringing like single stones, over a steady bed of
            // rumble and grit.
            const float impulse = n.uniform() < 0.004f ? n.next() * 8 : 0.0f;
            return crackle.run(impulse) + 0.5f * rumble.lowpass(n.next()) + 0.3f * grit.run(n.next());
        },
        30, 0.6f);
}

}  // namespace

// The flag must fit how the clip is built: true for those from engineLoop() or loopOf(), whose
// ends join, false for the ones that die away.
const std::vector<Recipe>& engineRecipes() {
    static const std::vector<Recipe> r = {
        {"engine_idle", true, engineIdle, 22050}, {"engine_low", true, engineLow, 22050},   {"engine_high", true, engineHigh, 22050},
        {"turbo", true, turbo, 22050},            {"blowoff", false, blowoff, 15435},       {"switchgear", false, switchGear, 6615},
        {"nitro", true, nitro, 22050},            {"lowcrash", false, lowCrash, 28665},     {"startsound", false, startSound, 35280},
        {"idlesound", true, idleSound, 22050},    {"suttaa", true, burnout, 22050},         {"skid", true, skid, 22050},
        {"gravel", true, gravel, 22050},
    };
    return r;
}

}  // namespace fd::audio
