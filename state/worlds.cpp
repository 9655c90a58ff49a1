#include "state/worlds.hpp"

#include "engine/random.hpp"
#include "platform/store.hpp"
#include "state/keys.hpp"

namespace fd {

DistanceClass distanceClass(int w) {
    if (w == worlds::kOnline) return {FinishLine::AtSpawnplace3, "besttime1"};
    if (w <= 50) return {FinishLine::AsPlaced, "besttime8"};
    if (w <= 300) return {FinishLine::AtSpawnplace3, "besttime4"};
    return {FinishLine::AtSpawnplace4, "besttime1"};
}

bool isFreeRide(int w) { return w == worlds::kCity || w == worlds::kHighway; }

const char* randomTrackTemplate(int r) {
    switch (r) {
        case 0: return "rata1maalais";
        case 1: return "rata1maalais2";
        case 2: return "rata2aavikko";
        case 3: return "rata4citykuja";
        case 4: return "rata5lentokentta";
        default: return "rata3stadium1";
    }
}

Vec3 trackPosition(const std::string& name) {
    if (name == "rata4citykuja" || name == "pelicity") return {331.0f, -5.39f, 87.0f};
    if (name == "highway") return {0, 0, 0};
    return {358.4848f, -3.524002f, 58.50681f};
}

TrackChoice chooseTrack(int w, Store& store, Random& random) {
    TrackChoice c;
    switch (w) {
        case 1: c.templateName = "rata4citykuja"; break;
        case 2: c.templateName = "rata5lentokentta"; break;
        case 3: c.templateName = "rata3stadium1"; break;
        case 4: c.templateName = "rata1maalais"; break;
        case 5: c.templateName = "rata1maalais2"; break;
        case 6: c.templateName = "rata2aavikko"; break;
        case worlds::kCity: c.templateName = "pelicity"; break;
        case worlds::kHighway: c.templateName = "highway"; break;
        case worlds::kOnline: return c;
        default: {
            // A missing "ratais" draws a new track like 10 does; only a
            // restart after a loss saves an index to repeat.
            int saved = store.hasKey("ratais") ? store.getInt("ratais") : 10;
            int r = saved <= 9 ? saved : random.rangeInclusive(0, 7);
            c.drawn = r;
            c.random = true;
            store.setInt("ratais", 10);
            c.templateName = randomTrackTemplate(r);
        }
    }
    c.position = trackPosition(c.templateName);
    return c;
}

void recordChallengeWin(int w, Store& store) {
    if (w != worlds::kOnline && w <= 399) store.setInt("maa", w + 1);
    store.setInt(key("maaunlocked", w), 1);
    store.setInt(key("maaunlockedd", w + 1), 1);
}

ChallengeState challengeState(int n, const Store& store) {
    if (store.getInt(key("maaunlocked", n)) == 1) return ChallengeState::Won;
    if (store.getInt(key("maaunlockedd", n)) == 1) return ChallengeState::Open;
    if (n >= 1 && n <= 401 && (n - 1) % 50 == 0) return ChallengeState::Open;
    return ChallengeState::Locked;
}

}  // namespace fd
