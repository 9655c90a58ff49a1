#include "state/worlds.hpp"

#include "engine/random.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

constexpr Vec3 kDragStripSpot{358.4848f, -3.524002f, 58.50681f};
constexpr Vec3 kCitySpot{331.0f, -5.39f, 87.0f};

// The random draw gives indices 0..7; 5 and above (and a saved index out of
// the table) race the stadium, so it comes three times as often.
constexpr int kStadiumDraw = 5;

}  // namespace

const std::vector<TrackInfo>& trackTable() {
    static const std::vector<TrackInfo> table = {
        {"countryside", names::kCountrysideTrack, kDragStripSpot, 4, 0},
        {"lakeside evening", names::kLakesideTrack, kDragStripSpot, 5, 1},
        {"desert", names::kDesertTrack, kDragStripSpot, 6, 2},
        {"city alley", names::kCityAlleyTrack, kCitySpot, 1, 3},
        {"airport", names::kAirportTrack, kDragStripSpot, 2, 4},
        {"stadium", names::kStadiumTrack, kDragStripSpot, 3, kStadiumDraw},
        {"city", names::kCityTrack, kCitySpot, worlds::kCity, -1},
        {"highway", names::kHighwayTrack, {0, 0, 0}, worlds::kHighway, -1},
    };
    return table;
}

const TrackInfo* trackByTemplate(std::string_view name) {
    for (const TrackInfo& t : trackTable())
        if (name == t.templateName) return &t;
    return nullptr;
}

DistanceClass distanceClass(int w) {
    static constexpr DistanceClass kEighth{Distance::Eighth, FinishLine::AsPlaced, keys::bestTimeEighth, "1/8 MILE"};
    static constexpr DistanceClass kQuarter{Distance::Quarter, FinishLine::AtSpawnplace3, keys::bestTimeQuarter, "1/4 MILE"};
    static constexpr DistanceClass kMile{Distance::Mile, FinishLine::AtSpawnplace4, keys::bestTimeMile, "1 MILE"};
    static constexpr int kLastEighth = 50, kLastQuarter = 300;
    // The race info names the distance ridden: the quarter mile.
    if (w == worlds::kOnline) return {Distance::Mile, FinishLine::AtSpawnplace3, kMile.recordKey, kQuarter.label};
    if (w <= kLastEighth) return kEighth;
    if (w <= kLastQuarter) return kQuarter;
    return kMile;
}

bool isFreeRide(int w) { return w == worlds::kCity || w == worlds::kHighway; }

const char* randomTrackTemplate(int r) {
    const TrackInfo* stadium = nullptr;
    for (const TrackInfo& t : trackTable()) {
        if (t.randomIndex >= 0 && t.randomIndex == r) return t.templateName;
        if (t.randomIndex == kStadiumDraw) stadium = &t;
    }
    return stadium->templateName;
}

Vec3 trackPosition(const std::string& name) {
    const TrackInfo* t = trackByTemplate(name);
    return t ? t->position : kDragStripSpot;
}

TrackChoice chooseTrack(int w, Store& store, Random& random) {
    TrackChoice c;
    if (w == worlds::kOnline) return c;
    for (const TrackInfo& t : trackTable())
        if (t.worldCode != 0 && t.worldCode == w) {
            c.templateName = t.templateName;
            c.position = t.position;
            return c;
        }
    // A missing "ratais" draws a new track like 10 does; only a restart
    // after a loss saves an index to repeat.
    int saved = keys::nextTrack.present(store) ? keys::nextTrack.get(store) : 10;
    int r = saved <= 9 ? saved : random.rangeInclusive(0, 7);
    c.drawn = r;
    c.random = true;
    keys::nextTrack.set(store, 10);
    c.templateName = randomTrackTemplate(r);
    c.position = trackPosition(c.templateName);
    return c;
}

void recordChallengeWin(int w, Store& store) {
    // The online code is no challenge: a win there opens and moves nothing.
    if (w == worlds::kOnline) return;
    if (w <= 399) keys::worldCode.set(store, w + 1);
    keys::challengeWon(w).set(store, 1);
    // The next code is worked out wide: a stored code at the top of the
    // range still names its neighbour.
    keys::challengeOpen(static_cast<long long>(w) + 1).set(store, 1);
}

ChallengeState challengeState(int n, const Store& store) {
    if (keys::challengeWon(n).get(store) == 1) return ChallengeState::Won;
    if (keys::challengeOpen(n).get(store) == 1) return ChallengeState::Open;
    if (n >= 1 && n <= 401 && (n - 1) % 50 == 0) return ChallengeState::Open;
    return ChallengeState::Locked;
}

}  // namespace fd
