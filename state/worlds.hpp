// World codes, scene indices, race distances, the drag track placement and
// the challenge progress: the table every ride component agrees on.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "state/save_keys.hpp"

namespace fd {

class Random;
class Store;

namespace scenes {
constexpr int kGarage = 0;
constexpr int kRide = 1;
constexpr int kOnlineLobby = 2;
constexpr int kOnlineRace = 3;
constexpr const char* kConsent = "ConsentScene";
constexpr const char* kOnlineRaceName = "touchonline";
}  // namespace scenes

namespace worlds {
constexpr int kFreeRace = 999;
constexpr int kCity = 1000;
constexpr int kHighway = 1001;
constexpr int kOnline = 6969;
}  // namespace worlds

// Where the finish line of a drag race sits: where the track put it, or
// moved to the quarter-mile or the mile mark.
enum class FinishLine { AsPlaced, AtSpawnplace3, AtSpawnplace4 };
enum class Distance { Eighth, Quarter, Mile };

// What a world code races: the distance, where the finish line goes, the
// record it counts for and the label the race info shows.
struct DistanceClass {
    Distance distance;
    FinishLine finish;
    FloatKey recordKey;  // the best time of the distance
    const char* label;   // "1/8 MILE", "1/4 MILE" or "1 MILE"
    FloatKey record() const { return recordKey; }
};
// Challenges up to 50 race the eighth, up to 300 the quarter, the rest the
// mile; the online race finishes at the quarter-mile mark (and its label
// says so) but keeps the mile record.
DistanceClass distanceClass(int worldCode);

bool isFreeRide(int worldCode);  // city or highway

// One row of the track table: the template the ride places, where, and
// which world code or random draw picks it.
struct TrackInfo {
    const char* name;          // plain English, for people
    const char* templateName;  // the registered template
    Vec3 position;
    int worldCode;    // the world code that always rides it, 0 for none
    int randomIndex;  // its index in the random draw, -1 for none
};
const std::vector<TrackInfo>& trackTable();
// The row of a template name, nullptr for an unknown name.
const TrackInfo* trackByTemplate(std::string_view templateName);

// The outcome of the track placement for one ride.
struct TrackChoice {
    std::string templateName;  // empty: nothing is placed (online race)
    Vec3 position{};
    int drawn = 0;        // the remembered index r (`ranss`); 0 for fixed tracks
    bool random = false;  // the track came from the random choice
};

// Chooses the track for world code `w`. A random choice uses "ratais" when
// it is 9 or less, otherwise draws 0..7; it then saves "ratais" = 10.
TrackChoice chooseTrack(int w, Store& store, Random& random);
// The template of random track index r (5..9 and negatives: the stadium).
const char* randomTrackTemplate(int r);
// Where a track template is placed (the drag strip's spot for unknown names).
Vec3 trackPosition(const std::string& templateName);

// A drag race win: marks this challenge won and the next one open, and
// moves the saved world code on to it (not past 400). A win under the
// online code changes nothing.
void recordChallengeWin(int w, Store& store);

enum class ChallengeState { Locked, Open, Won };
// How the challenge list shows challenge n.
ChallengeState challengeState(int n, const Store& store);

}  // namespace fd
