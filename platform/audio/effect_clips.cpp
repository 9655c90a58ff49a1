// Menu, shop, crash and animal sounds.
#include <algorithm>

#include "platform/audio/clips.hpp"

namespace fd::audio {
namespace {

// Computes the effect clips as sample arrays. Most functions set up filters and phase counters as
// locals and give shotOf() or loopOf() a lambda returning the sample at time t; the lambda changes
// that captured state on each call, so samples have to be worked out in time order. scrape() and
// voice() are shared bodies that several clips call with their own numbers and seeds. The table at
// the end ties each function to a clip name and length for the clip bank.
Samples buttonPush() {
    OnePole hp(2500);
    return shotOf(
        0.09f,
        [&](float t, Noise& n) {
            return partial(t, 1250, 0.015f) + 0.4f * partial(t, 2500, 0.008f) +
                   0.6f * hp.highpass(n.next()) * std::exp(-t / 0.002f);
        },
        41, 0.7f);
}

// The register drawer's rattle, then its bell.
Samples cash() {
    BandPass rattle(2200, 2);
    return shotOf(
        0.9f,
        [&](float t, Noise& n) {
            float v = 0;
            if (t < 0.12f) v += rattle.run(n.next()) * (0.6f + 0.4f * std::sin(kTwoPi * 60 * t)) * 1.5f;
            // The bell runs on its own clock, negative until 0.1 s, and the test below holds it
            // back until then. The rattle lasts to 0.12 s, so the two overlap for 20 ms.
            const float u = t - 0.1f;
            if (u >= 0)
                v += partial(u, 2093, 0.35f) + 0.6f * partial(u, 2093 * 2.76f, 0.2f) +
                     0.35f * partial(u, 2093 * 5.4f, 0.1f) + 0.5f * partial(u, 2637, 0.3f);
            return v;
        },
        42, 0.8f);
}

// A price drop: two blips sliding down.
Samples priceDrop() {
    // Counts whole turns across samples. The pitch slides, so a sine taken straight from hz times
    // t would sweep wrongly and jump between the blips.
    double phase = 0;
    return shotOf(
        0.45f,
        [&](float t, Noise&) {
            const bool first = t < 0.2f;
            const float u = first ? t : t - 0.22f;
            // Each blip drops 200 Hz over 0.18 s and then holds: the first goes from 990 to 790
            // Hz, passing 890 at u = 0.09, the second from 740 to 540.
            const float hz = (first ? 990.0f : 740.0f) - 200 * std::min(1.0f, u / 0.18f);
            phase += hz / kRate;
            const float p = static_cast<float>(kTwoPi * phase);
            return envelope(u, 0.18f, 0.005f, 0.08f) * (std::sin(p) + 0.25f * std::sin(3 * p));
        },
        43, 0.7f);
}

// The tyre change: bursts of an impact wrench, then air hissing in.
Samples tyreChange() {
    BandPass body(900, 4), air(5000, 1);
    return shotOf(
        1.0f,
        [&](float t, Noise& n) {
            float v = 0;
            const bool burst = (t > 0.02f && t < 0.3f) || (t > 0.38f && t < 0.6f);
            if (burst) {
                // Ramps from 0 to 1 thirty-two times a second, so the noise below starts each blow
                // at full strength and has fallen to about 0.0003 of it (e to the -8) by the next.
                const float hammer = std::fmod(t, 1 / 32.0f) * 32;
                v += body.run(n.next() * std::exp(-hammer * 8)) * 2.5f;
            }
            // The air starts at 0.62 s and its 0.38 s envelope ends exactly with the 1 s clip;
            // change one and the other must follow.
            if (t > 0.62f) v += 0.5f * air.run(n.next()) * envelope(t - 0.62f, 0.38f, 0.03f, 0.2f);
            return v;
        },
        44, 0.85f);
}

Samples spray() {
    OnePole hp(3500);
    BandPass hiss(6000, 0.7f);
    return shotOf(
        0.9f,
        [&](float t, Noise& n) {
            return envelope(t, 0.9f, 0.04f, 0.15f) * (hp.highpass(n.next()) * 0.5f + hiss.run(n.next()));
        },
        45, 0.7f);
}

// Short scraping bursts of plastic and metal on asphalt.
template <int kSeed>
Samples scrape(float seconds, float bandHz, float rate) {
    BandPass grind(bandHz, 2.5f), ring(bandHz * 2.1f, 8);
    OnePole low(600);
    return shotOf(
        seconds,
        [&, rate](float t, Noise& n) {
            // The inner sine pushes the phase back and forth, so the bursts come unevenly: at rate
            // 18 the chatter swings between roughly 12 and 24 Hz.
            const float chatter = 0.5f + 0.5f * std::sin(kTwoPi * rate * t + 2 * std::sin(kTwoPi * 3.1f * t));
            // Mostly zero, with a rare strong kick. The ring filter is run on the zeros as well,
            // which lets it sound on after a kick.
            const float impulse = n.uniform() < 0.01f ? n.next() * 6 : 0.0f;
            return std::exp(-t / (seconds * 0.5f)) *
                   (chatter * grind.run(n.next()) + ring.run(impulse) + 0.4f * low.lowpass(n.next()));
        },
        kSeed, 0.8f);
}

Samples tail() { return scrape<46>(0.55f, 1400, 18); }
Samples licencePlate() { return scrape<47>(0.5f, 1600, 26); }
Samples licencePlate2() { return scrape<48>(0.7f, 2100, 34); }

// Two horn notes a third apart through a nasal band.
Samples carHorn() {
    // One oscillator per note: next() is told only the frequency, so each has to carry its own
    // phase.
    Osc a, b;
    BandPass nasal(1200, 1.2f);
    OnePole lp(3000);
    return shotOf(
        0.65f,
        [&](float t, Noise&) {
            const float v = a.next(415, Wave::Square) + 0.9f * b.next(523, Wave::Square);
            return envelope(t, 0.65f, 0.01f, 0.05f) * (lp.lowpass(v) * 0.6f + nasal.run(v));
        },
        49, 0.8f);
}

Samples explosion() {
    OnePole body(3000);
    BandPass crackle(3000, 1);
    double phase = 0;
    return shotOf(
        2.2f,
        [&](float t, Noise& n) {
            // The thump falls from 88 Hz towards 28 Hz; summing the phase keeps the wave unbroken
            // while it does.
            phase += (28 + 60 * std::exp(-t / 0.1f)) / kRate;
            // The blast dulls as it fades: the cutoff starts at 3150 Hz, is near 1250 Hz after
            // 0.15 s and settles at 150 Hz.
            body.setCutoff(150 + 3000 * std::exp(-t / 0.15f));
            float v = 1.2f * std::exp(-t / 0.35f) * static_cast<float>(std::sin(kTwoPi * phase));
            v += 1.5f * body.lowpass(n.next()) * std::exp(-t / 0.6f);
            // The chance of a crackle decays, not its strength, so late crackles are rarer but
            // just as loud.
            const float impulse = n.uniform() < 0.003f * std::exp(-t / 0.7f) ? n.next() * 5 : 0.0f;
            return v + crackle.run(impulse);
        },
        50, 0.95f);
}

// A whoosh as the fire catches, then crackling flames.
Samples fire() {
    BandPass whoosh(400, 0.8f), crackle(2800, 1.5f);
    OnePole roar(250);
    return shotOf(
        1.6f,
        [&](float t, Noise& n) {
            // Sweeps the band from 300 to 1800 Hz in the first 0.35 s, then holds it there.
            whoosh.tune(300 + 1500 * std::min(1.0f, t / 0.35f), 0.8f);
            const float impulse = n.uniform() < 0.006f ? n.next() * 5 : 0.0f;
            return envelope(t, 1.6f, 0.08f, 0.6f) *
                   (whoosh.run(n.next()) * std::exp(-t / 0.5f) + 0.7f * roar.lowpass(n.next()) + crackle.run(impulse));
        },
        51, 0.85f);
}

// A voice: a pitched buzz through two formants, both following contours.
struct VoiceShape {
    float seconds;
    float pitch0, pitchMid, pitch1;  // Hz at the start, the middle and the end
    float f1a, f1b, f2a, f2b;        // formants at the start and the end
    // Noise added to the buzz ahead of the formants, so the breath takes on the same vowel.
    float breath;
};

Samples voice(const VoiceShape& v, uint32_t seed, float (*amp)(float t, float len)) {
    Osc osc;
    BandPass f1(v.f1a, 5), f2(v.f2a, 7);
    return shotOf(
        v.seconds,
        [&](float t, Noise& n) {
            const float x = t / v.seconds;
            // Two straight lines meeting at the middle. For cat1 the pitch climbs from 520 to 820
            // Hz by 0.35 s, then falls to 450 Hz at 0.7 s; a quarter of the way in it is 670 Hz.
            const float hz = x < 0.5f ? v.pitch0 + (v.pitchMid - v.pitch0) * x * 2
                                      : v.pitchMid + (v.pitch1 - v.pitchMid) * (x - 0.5f) * 2;
            f1.tune(v.f1a + (v.f1b - v.f1a) * x, 5);
            f2.tune(v.f2a + (v.f2b - v.f2a) * x, 7);
            const float src = osc.next(hz * (1 + 0.02f * std::sin(kTwoPi * 6 * t)), Wave::Saw) + v.breath * n.next();
            return amp(t, v.seconds) * (f1.run(src) + 0.7f * f2.run(src));
        },
        seed, 0.8f);
}

float meowAmp(float t, float len) { return envelope(t, len, 0.06f, len * 0.4f); }
// An oink: two grunts with a dip between them.
float oinkAmp(float t, float len) {
    const float half = len / 2;
    // The second grunt restarts the envelope on a clock of its own, a little softer than the
    // first.
    return t < half ? envelope(t, half, 0.02f, 0.08f) : envelope(t - half, half, 0.02f, 0.12f) * 0.8f;
}
// The sine makes the level flutter between 0.4 and 1 of the envelope, 18 times a second.
float gruntAmp(float t, float len) { return envelope(t, len, 0.02f, 0.15f) * (0.7f + 0.3f * std::sin(kTwoPi * 18 * t)); }

// The braces fill VoiceShape in declaration order, so moving or inserting a field there silently
// changes all four voices.
Samples cat1() { return voice({0.7f, 520, 820, 450, 700, 1000, 1900, 2600, 0.1f}, 52, meowAmp); }
Samples cat2() { return voice({0.9f, 600, 950, 380, 800, 900, 2200, 2100, 0.15f}, 53, meowAmp); }
Samples pig1() { return voice({0.5f, 120, 150, 105, 450, 520, 1100, 1200, 0.6f}, 54, oinkAmp); }
Samples pig2() { return voice({0.6f, 140, 110, 95, 500, 420, 1200, 1000, 0.8f}, 55, gruntAmp); }

// A police siren: a wail rising and falling once a second, a square wave
// softened through a band-pass so it carries like a horn.
Samples siren() {
    double phase = 0;
    BandPass horn(1100, 1.5f);
    return loopOf(
        [&](float t, Noise&) {
            // The phase offset starts the wail at its lowest, 450 Hz, and peaks at 1150 Hz half a
            // second in. Over the one-second loop the pitch averages 800 Hz, a whole number of
            // cycles, so the wave meets itself at the join.
            const float hz = 800 + 350 * std::sin(kTwoPi * t - 1.5708f);
            phase += hz / kRate;
            const float sq = std::sin(kTwoPi * static_cast<float>(phase)) > 0 ? 1.0f : -1.0f;
            return 0.4f * sq + horn.run(sq);
        },
        57, 0.7f);
}

}  // namespace

// The last number must follow the duration in the function: 0.9 s at 22050 samples a second is
// 19845. A silent clip gets its length from here alone, so a stale number would end it at another
// moment than the made one.
const std::vector<Recipe>& effectRecipes() {
    // Static because the clip bank keeps pointers to these entries.
    static const std::vector<Recipe> r = {
        {"buttonpush", false, buttonPush, 1985},  {"cash", false, cash, 19845},
        {"moottoriminus", false, priceDrop, 9923}, {"rengasalas", false, tyreChange, 22050},
        {"spray", false, spray, 19845},            {"tail", false, tail, 12128},
        {"licenceplate", false, licencePlate, 11025}, {"licenceplate2", false, licencePlate2, 15435},
        {"carhorn", false, carHorn, 14332},        {"explosion", false, explosion, 48510},
        {"fire", false, fire, 35280},              {"kissa1", false, cat1, 15435},
        {"kissa2", false, cat2, 19845},            {"possu1", false, pig1, 11025},
        {"possu2", false, pig2, 13230},
        {"siren", true, siren, 22050},
    };
    return r;
}

}  // namespace fd::audio
