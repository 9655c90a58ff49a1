// The backend's storage, behind one narrow interface with two engines:
// SQLite (one file, the embedded default) and PostgreSQL (shared by any
// number of backend processes). Every method is safe to call from several
// threads at once; a failure of the database throws std::exception.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct Account {
    std::string playerId;
    std::string displayName;
};

struct LoginResult {
    Account account;
    bool newlyCreated = false;
};

struct LeaderboardEntry {
    int position = 0;
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
};

struct Leaderboard {
    int64_t version = 0;
    std::vector<LeaderboardEntry> entries;
};

struct Event {
    std::string name;
    int64_t time = 0;        // Unix seconds, as the client sent it
    std::string paramsJson;  // the parameters object as JSON text
};

struct EventCount {
    std::string name;
    int64_t count = 0;
};

// One player's events of one name on one day (UTC): the rows a funnel is
// built from.
struct PlayerDayEvent {
    int64_t day = 0;  // days since 1970-01-01
    std::string playerId;
    std::string name;
};

class Store {
public:
    virtual ~Store() = default;

    // The account whose custom identifier hashes to `idHash`; with
    // `create`, a new account when there is none (two processes creating
    // the same one at once both get the one account).
    virtual std::optional<LoginResult> login(const std::string& idHash, bool create) = 0;
    // A new name moves on the version of every board the player is on.
    virtual void setDisplayName(const std::string& playerId, const std::string& name) = 0;
    // Keeps the player's best (highest) value; a new best moves the board's
    // version on and takes its place behind the entries that reached the same
    // value earlier.
    virtual void submitStatistic(const std::string& statistic, const std::string& playerId, int64_t value) = 0;
    virtual Leaderboard leaderboard(const std::string& statistic, int start, int max) = 0;
    // The board's version alone (0 for a board nobody has entered).
    virtual int64_t leaderboardVersion(const std::string& statistic) = 0;
    // False (and nothing written) when the player would hold more than
    // `maxKeys` keys.
    virtual bool setUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                             int maxKeys) = 0;
    // Every key when `keys` is empty.
    virtual std::map<std::string, std::string> userData(const std::string& playerId,
                                                        const std::vector<std::string>& keys) = 0;
    virtual void addEvents(const std::string& playerId, const std::vector<Event>& events) = 0;

    virtual std::vector<EventCount> eventCounts() = 0;
    virtual std::vector<PlayerDayEvent> playerDayEvents(const std::vector<std::string>& names) = 0;
};

// Opens the PostgreSQL engine when `postgresUrl` is set, else the SQLite
// file at `sqlitePath`; creates the tables when they are missing. Throws
// with a readable message when the database cannot be opened, or when
// PostgreSQL is asked for in a program built without its engine.
std::unique_ptr<Store> openStore(const std::string& sqlitePath, const std::string& postgresUrl);

// The PostgreSQL engine is a library of its own (fd_backend_postgres, with
// the PostgreSQL client and everything it loads): the backend program and
// the tests link it and call enablePostgresStore() (postgres_store.hpp);
// the game, whose own backend keeps to SQLite, does without it.
using PostgresOpener = std::unique_ptr<Store> (*)(const std::string& url);
void setPostgresOpener(PostgresOpener opener);

}  // namespace backend
