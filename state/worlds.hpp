// World codes, scene indices, race distances, the drag track placement and
// the challenge progress: the table every ride component agrees on.
#pragma once
#include <string>

#include "engine/math.hpp"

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

// Where the finish line of a drag race sits and which record it counts for.
enum class FinishLine { AsPlaced, AtSpawnplace3, AtSpawnplace4 };
struct DistanceClass {
    FinishLine finish;
    const char* recordKey;  // "besttime8", "besttime4" or "besttime1"
};
DistanceClass distanceClass(int worldCode);

bool isFreeRide(int worldCode);  // city or highway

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
Vec3 trackPosition(const std::string& templateName);

// A drag race win: marks this challenge won and the next one open, and
// moves the saved world code on to it (not past 400, never online).
void recordChallengeWin(int w, Store& store);

enum class ChallengeState { Locked, Open, Won };
// How the challenge list shows challenge n.
ChallengeState challengeState(int n, const Store& store);

}  // namespace fd
