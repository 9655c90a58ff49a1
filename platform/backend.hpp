// The online game backend: custom-identifier login, statistics, the display
// name, leaderboards, per-player user data and analytics events.
//
// Every request returns at once; its answer comes through exactly one of
// its two callbacks, later, on the main loop (Runtime::mainQueue), so a
// callback may touch the scene and the store. No frame waits on the
// network. A login answers with a ticket that the later requests of the
// same chain carry, so two chains logged in as different players never mix
// their requests.
//
// The implementation is platform/http/ (HTTP on a worker thread); unit
// tests use an in-process fake. A run reaches the one it has through
// `runtime().service<Backend>()` (nullptr when the run has none).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fd {

struct BackendError {
    int status = 0;        // the HTTP status; 0 when no answer came (refused, timed out)
    std::string code;      // "not_found", "unauthorized", ..., or "network" without an answer
    std::string message;
    // The report the game logs: "code (status): message".
    std::string report() const;
};

struct BackendLogin {
    std::string ticket;
    std::string playerId;
    std::string displayName;
    bool newlyCreated = false;
    int expiresIn = 0;
};

// A run the backend replayed and ranked: the checked list it went to
// ("time8_verified", "time4_verified") and the time it ranked there.
struct VerifiedRun {
    std::string statistic;
    int64_t value = 0;
};

struct LeaderboardEntry {
    int position = 0;  // 0-based
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
};

struct Leaderboard {
    int64_t version = 0;
    std::vector<LeaderboardEntry> entries;  // best first
};

// A parameter of an analytics event: text or a whole number.
using EventValue = std::variant<std::string, int64_t>;

struct AnalyticsEvent {
    std::string name;
    int64_t time = 0;  // unix seconds
    std::vector<std::pair<std::string, EventValue>> params;
};

class Backend {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Failed = std::function<void(const BackendError&)>;
    using UserData = std::map<std::string, std::string>;
    struct Nothing {};

    virtual ~Backend() = default;

    // The title identifier sent with every login.
    virtual void setTitle(std::string title) = 0;
    virtual void login(const std::string& customId, bool createAccount, Done<BackendLogin> done, Failed failed) = 0;
    virtual void updateStatistic(const std::string& ticket, const std::string& statistic, int32_t value,
                                 Done<Nothing> done, Failed failed) = 0;
    // A recorded race with the time it claims (the value its ranking list
    // takes): the backend replays the run and ranks the time in the
    // distance's checked list only when the replay gives that very time.
    // A refused run fails with the server's reason ("time_mismatch",
    // "invalid_run", or "not_supported" where the server checks none).
    virtual void submitVerifiedRun(const std::string& ticket, const std::string& runText, int32_t value,
                                   Done<VerifiedRun> done, Failed failed) = 0;
    virtual void updateDisplayName(const std::string& ticket, const std::string& name, Done<std::string> done,
                                   Failed failed) = 0;
    virtual void leaderboard(const std::string& ticket, const std::string& statistic, int start, int max,
                             Done<Leaderboard> done, Failed failed) = 0;
    virtual void updateUserData(const std::string& ticket, const UserData& data, Done<Nothing> done,
                                Failed failed) = 0;
    // Every key of the player's data when `keys` is empty.
    virtual void userData(const std::string& ticket, const std::vector<std::string>& keys, Done<UserData> done,
                          Failed failed) = 0;
    virtual void sendEvents(const std::string& ticket, const std::vector<AnalyticsEvent>& events,
                            Done<int> done, Failed failed) = 0;

    // Requests sent and not yet answered on the main loop.
    virtual size_t inFlight() const = 0;
};

// Records one analytics event; the game's analytics queue is the run's one
// `runtime().service<Analytics>()`, so code of any folder can record an
// event without knowing who sends it.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void record(std::string name, std::vector<std::pair<std::string, EventValue>> params) = 0;
};

// A secret (a custom identifier, a platform user id) for a log line: its
// first three characters and stars, never the whole.
std::string maskedSecret(const std::string& secret);

}  // namespace fd
