// Every save key of the game, spelled once, with its one type and what it
// means. The spelling is what the save files hold, so it never changes; the
// C++ names say in English what the value is. Keys that join words and
// numbers at run time are functions here ("partinuse" + 3 is
// keys::partInUse(3)).
//
// A component reads a key at the moment its rule says (most often when it
// is created) and keeps the value for its scene where the rule relies on
// it; nothing here caches a value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/store.hpp"
#include "state/keys.hpp"

namespace fd {

// Logs, once per key and run, that a stored value is one the game cannot
// use and is read as missing.
void reportUnusableValue(std::string_view key, const std::string& what);

// A key of one type. `Name` is a string_view for the fixed keys and a
// string for the keys built at run time. `lo` and `hi` bound the values a
// rule can use: a stored number outside them (or not finite, or stored as
// another type) reads as the missing-key value, with a log line, and the
// stored file keeps it until a rule writes the key.
template <class T, class Name = std::string_view>
struct SaveKey {
    Name name;
    double lo = -1e300;
    double hi = 1e300;

    T get(const Store& s) const {
        const auto type = s.typeOf(name);
        if (!type) return T{};
        if (*type != storedType()) {
            reportUnusableValue(name, "a value of another type");
            return T{};
        }
        if constexpr (std::is_same_v<T, std::string>) {
            return s.getString(name);
        } else {
            const T v = std::is_same_v<T, int32_t> ? static_cast<T>(s.getInt(name)) : static_cast<T>(s.getFloat(name));
            const double d = static_cast<double>(v);
            if (v != T{} && !(d >= lo && d <= hi)) {
                reportUnusableValue(name, std::is_same_v<T, int32_t> ? std::to_string(static_cast<long long>(v))
                                                                     : std::to_string(d));
                return T{};
            }
            return v;
        }
    }
    void set(Store& s, const T& v) const {
        if constexpr (std::is_same_v<T, int32_t>) s.setInt(name, v);
        else if constexpr (std::is_same_v<T, float>) s.setFloat(name, v);
        else s.setString(name, v);
    }
    // Presence, for the few rules that test whether a key was ever written.
    bool present(const Store& s) const { return s.hasKey(name); }
    // Writes `v` only when the key was never written; returns the value.
    T setIfMissing(Store& s, const T& v) const {
        if (!present(s)) set(s, v);
        return get(s);
    }

private:
    static constexpr Store::Type storedType() {
        if constexpr (std::is_same_v<T, int32_t>) return Store::Type::Int;
        else if constexpr (std::is_same_v<T, float>) return Store::Type::Float;
        else return Store::Type::String;
    }
};

using IntKey = SaveKey<int32_t>;
using FloatKey = SaveKey<float>;
using StringKey = SaveKey<std::string>;
using BuiltIntKey = SaveKey<int32_t, std::string>;
using BuiltFloatKey = SaveKey<float, std::string>;

namespace keys {

// ---- coins, profile and one-time flags ----
inline constexpr IntKey coins{"coins", 0, 2147483647};                      // the coin balance
inline constexpr StringKey playerName{"myname"};             // shown in the garage, the online display name
inline constexpr IntKey firstGarageDone{"newplayergarages"}; // present once the first garage start ran
inline constexpr IntKey firstMopedHint{"firstmoped"};        // present once the first-moped hint was shown
inline constexpr IntKey playedTheGame{"playedthegame"};      // 1 once a ride was started
inline constexpr StringKey lastDay{"lastday"};               // day of the month of the last start
inline constexpr IntKey daysPlayed{"howmanyday"};            // number of days played
inline constexpr IntKey promoPanelShown{"ridery422et4"};     // present once the promotional panel was shown
inline constexpr IntKey ratingPromptShown{"israted"};        // 1 once the rating prompt was shown
inline constexpr IntKey townHintDismissed{"showed"};         // 1 once the town's one-time hint was dismissed
inline constexpr IntKey doubleCoinsWatched{"doublecoinswatched"};  // double-coin offers used today
inline constexpr IntKey coinPurchaseMark{"howmany"};         // 5 after a coin purchase; never read
inline constexpr IntKey expertMode{"expertmode"};            // 1 = expert mode on
inline constexpr IntKey adsPersonalised{"adpersonalised"};   // the ads consent: 1 = personalised ads, 0 = not; absent = not asked

// ---- the moped in use and its ride figures ----
inline constexpr IntKey mopedInUse{"mopoinuse"};  // number of the moped in use; 0 = none
inline constexpr IntKey lastMoped{"mopo"};        // the moped last selected in the garage or ridden
// Paint number of the moped in use; area 1 body, 2 chassis, 3 rim 1, 4 rim 2.
inline BuiltIntKey usedColor(int area) { return {key("usedcolor", area)}; }
// Part stage 0..4 fitted in part slot 0..6 (7..9 always read 0).
inline BuiltIntKey partInUse(int slot) { return {key("partinuse", slot), 0, 4}; }
// Condition of part slot 0..6 in percent; 100 = new, may go below 0.
inline BuiltIntKey partCondition(int slot) { return {key("partcondition", slot), -1000000, 100}; }
// The five ride figures the garage works out and the ride reads.
inline constexpr IntKey speedFigure{"arvospeed", 0, 10000};
inline constexpr IntKey accelerationFigure{"arvoacc", 0, 10000};
inline constexpr IntKey wheelieFigure{"arvowheelie", 0, 10000};
inline constexpr IntKey gripFigure{"arvogrip", 0, 10000};
inline constexpr IntKey durabilityFigure{"arvodura", 0, 10000};
// Tune slider 1..3 of the moped in use; 0.0 counts as 1.0.
inline BuiltFloatKey tuneSlider(int k) { return {key("slider", k), 0.5, 1.5}; }

// ---- storage slots 0..7 ----
inline BuiltIntKey mopedInSlot(int slot) { return {key("mopoinslot", slot)}; }  // 0 = empty
// Paint number of area 1..4 (as usedColor) of the moped in a slot.
inline BuiltIntKey colorInSlot(int area, int slot) { return {key("mopocolor", area, "inslot", slot)}; }
inline BuiltIntKey partInSlot(int part, int slot) { return {key("mopopart", part, "inslot", slot)}; }
inline BuiltIntKey partConditionInSlot(int part, int slot) {
    return {key("mopopartcondition", part, "inslot", slot)};
}

// ---- the older per-moped garage keys (n = moped number) ----
// The words of the older parts menu, in its order.
inline constexpr std::string_view kOlderPartWords[] = {"exhaust", "rim", "brake", "suspension", "turbo", "nitro"};
enum class OlderPart { Exhaust, Rim, Brake, Suspension, Turbo, Nitro };
inline std::string_view olderPartWord(OlderPart p) { return kOlderPartWords[static_cast<int>(p)]; }
// Stage 1..5 chosen for moped n in the older parts menu.
inline BuiltIntKey olderPartStage(int n, OlderPart p) { return {key(n, olderPartWord(p)), 0, 5}; }
// 1 once stage k of that part was paid for moped n.
inline BuiltIntKey olderPartPaid(int n, OlderPart p, int k) { return {key(n, olderPartWord(p), "paid", k), 0, 1}; }
// Colour channels 0.0..1.0 of the older colours (channel 1 red, 2 blue, 3 green).
inline constexpr std::string_view kOlderColorAreas[] = {"chassiscolor", "rim1color", "rim2color", "bodycolor",
                                                        "seatcolor"};
enum class OlderColorArea { Chassis, Rim1, Rim2, Body, Seat };
inline BuiltFloatKey olderColorChannel(int n, OlderColorArea a, int channel) {
    return {key(n, kOlderColorAreas[static_cast<int>(a)], channel)};
}
// Colour numbers of the older colour shop.
inline BuiltIntKey olderBodyColor(int n) { return {key(n, "bodycolor")}; }
inline BuiltIntKey olderChassisColor(int n) { return {key(n, "chassiscolor")}; }
inline BuiltIntKey olderRimColor(int n) { return {key(n, "rimcolor")}; }
// Per-moped tune amounts, written by the tune sliders and never read back.
inline constexpr std::string_view kTuneAmountWords[] = {"nitroamount", "camshaftamount", "wheelamount", "airamount"};
inline BuiltFloatKey tuneAmount(int n, int index) { return {key(n, kTuneAmountWords[index])}; }
// Upgrade levels 1..10 (0 counts as 1) and the highest level paid.
inline constexpr std::string_view kUpgradeWords[] = {"motor", "rpm", "suspension", "turbo"};
enum class Upgrade { Motor, Rpm, Suspension, Turbo };
inline BuiltIntKey upgradeLevel(int n, Upgrade u) {
    return {key("mopo", n, kUpgradeWords[static_cast<int>(u)]), 0, 10};
}
inline BuiltIntKey upgradePaid(int n, Upgrade u) {
    return {key("mopo", n, kUpgradeWords[static_cast<int>(u)], "paid"), 0, 10};
}
inline BuiltIntKey mopedUnlocked(int n) { return {key("unlocked", n)}; }  // older moped selection
inline constexpr IntKey upgradesBought{"paidpart", 0, 2147483646};  // upgrade levels bought in the whole game
inline constexpr IntKey mopedsBought{"paidmoped"};   // mopeds unlocked for coins

// ---- world, challenges and the opponent ladder ----
// The world code: which world, track, distance and challenge the ride is.
inline constexpr IntKey worldCode{"maa"};
// The random track index to use next; 10 = draw a new one.
inline constexpr IntKey nextTrack{"ratais"};
inline BuiltIntKey challengeWon(long long w) { return {key("maaunlocked", w)}; }    // 1 = won (gold)
inline BuiltIntKey challengeOpen(long long w) { return {key("maaunlockedd", w)}; }  // 1 = open
inline BuiltIntKey trackBought(int k) { return {key("unlockedmaa", k)}; }
inline constexpr IntKey maxDriftLevel{"maxdriftlevel"};  // 1 when missing
inline constexpr IntKey maxLavaLevel{"maxlavalevel"};    // 1 when missing
inline constexpr IntKey dailyEventRide{"dailyevent"};    // 1 with world code 0; never read
inline constexpr IntKey difficulty{"difficult", -1, 3};         // the opponent's difficulty, -1..3
inline constexpr IntKey lossesAtEasiest{"haviot", 0, 1000000};       // losses in a row at difficulty 0
inline constexpr IntKey ladderWins0{"voitot0s", 0, 1000000};         // the ladder's three win counters
inline constexpr IntKey ladderWins1{"voitot1s", 0, 1000000};
inline constexpr IntKey ladderWins2{"voitot2s", 0, 1000000};

// ---- records and statistics ----
inline constexpr FloatKey bestReaction{"reaction", 0, 1000};         // seconds; 6.0 at the first start
inline constexpr FloatKey bestTimeEighth{"besttime8", 0, 1000};      // 1/8 mile, seconds; 666 = none yet
inline constexpr FloatKey bestTimeQuarter{"besttime4", 0, 1000};     // 1/4 mile
inline constexpr FloatKey bestTimeMile{"besttime1", 0, 1000};        // one mile
inline constexpr FloatKey bestTimeQuarterManual{"besttime4manual"};  // never written
inline constexpr FloatKey longestWheelie{"myrecord", 0, 1e9};       // metres, one wheelie
inline constexpr FloatKey dailyWheelieRecord{"dailyrecord", 0, 1e9};  // today's longest wheelie
inline constexpr IntKey fastestWheelie{"fastest", 0, 100000};          // top speed with the front wheel up
inline constexpr IntKey topSpeed{"maxspeed", 0, 100000};               // top speed of the last ride that beat the figure
inline constexpr IntKey tailStunts{"taillight", 0, 1000000000};            // tail-to-ground stunts done
inline constexpr IntKey wheelieChallengeRecord{"challengerecord"};
inline constexpr IntKey timeAttackBest{"timeattack"};       // best lap, whole seconds; never read
inline constexpr IntKey onlineWins{"howmanyonlinewins"};
inline BuiltIntKey achievementClaimed(int k) { return {key("achidone", k)}; }  // k = 1..54
// Statistics that are read and that nothing writes.
// The ride's counter (progress/ride_statistics.hpp) writes the first five of
// them and "challengeopened"; docs/statistics.md has each one's rule.
inline constexpr FloatKey secondWheelieRecord{"myrecord2"};
inline constexpr FloatKey totalWheelies{"totalwheelies"};
inline constexpr IntKey stuntsRecord{"stuntsrecord"};
inline constexpr IntKey flipRecord{"fliprecord"};
inline constexpr IntKey donutsRecord{"donutsrecord"};
inline constexpr IntKey loopRecord{"looprecord"};
inline constexpr IntKey challengesOpened{"challengeopened"};
inline constexpr IntKey videoRecord{"videorecord"};
inline constexpr IntKey lapsRecord{"lapsrecord"};
inline constexpr IntKey lapRecord{"laprecord"};
inline constexpr IntKey bowlings{"bowlings"};

// ---- the time attack ghost (t = track number, k = sample index) ----
inline constexpr std::string_view kGhostPositionWords[] = {"positionx", "positiony", "positionz"};
inline constexpr std::string_view kGhostRotationWords[] = {"rotationx", "rotationy", "rotationz", "rotationw"};
inline BuiltFloatKey ghostPosition(int t, int axis, int k) { return {key(t, kGhostPositionWords[axis], k)}; }
inline BuiltFloatKey ghostRotation(int t, int axis, int k) { return {key(t, kGhostRotationWords[axis], k)}; }
// How many samples of the saved path belong to the newest record lap; a path
// saved without it runs while its "positionx" keys do.
inline BuiltIntKey ghostSampleCount(int t) { return {key(t, "pathlength"), 0, 1000000}; }

// ---- settings ----
inline constexpr IntKey throttleSlider{"isslider", 0, 1};  // 1 = throttle slider, 0 = button
inline constexpr IntKey cameraView{"Switch", 0, 4};        // ride camera view 0..4
inline constexpr IntKey muted{"ismuted", 0, 1};            // 1 = all sound off
inline constexpr IntKey nextMusic{"musa"};           // next track of the music rotation
inline constexpr IntKey graphicsHigh{"shadow2", 0, 1};     // 1 High, 0 Low; 1 when missing
inline constexpr IntKey rideButtons{"buttons", 0, 1};  // 1 = the left-handed on-screen layout (throttle left)
inline constexpr IntKey rideGears{"gears", 0, 1};      // 1 = the automatic gearbox
inline constexpr IntKey shopCategory{"category"};    // last shop category; never read

// ---- the online profile ----
// The installation's own backend account: a random identifier made at the
// first ranking login. A secret: never logged or shown whole.
inline constexpr StringKey installationId{"onlineid"};

}  // namespace keys

}  // namespace fd
