/*
 * Keeps accounts, leaderboards, player data and events in PostgreSQL. Each Store call leases a
 * pooled connection through withConnection, runs the statements prepared on it inside one
 * transaction, and gives the connection back. Writers must reach commit(): leaving early, by
 * return or by exception, rolls the whole call back, and several methods rely on this. Reads that
 * take more than one statement use a snapshot so that their parts agree. Each board's version is
 * raised in the same transaction as the change to it, and also serves to order equal scores.
 */
#include "services/backend/postgres_store.hpp"

#include <pqxx/pqxx>

#include <stdexcept>
#include <type_traits>

#include "services/backend/connection_pool.hpp"
#include "services/backend/crypto.hpp"
#include "services/backend/tickets.hpp"

namespace backend {

namespace {

// Two processes starting on a new database at once would race to create the
// same tables: the first holds this lock while it does.
constexpr int64_t kSchemaLock = 0x66647363;

// Every statement is IF NOT EXISTS, so running this on each start leaves existing tables as they
// are. The UNIQUE id_hash is what create_account's ON CONFLICT relies on, and scores_rank follows
// the sort order of board_rows. `reached` holds a board version, not a time.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    player_id TEXT PRIMARY KEY,
    id_hash TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS boards(
    statistic TEXT PRIMARY KEY,
    version BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
    statistic TEXT NOT NULL,
    player_id TEXT NOT NULL,
    value BIGINT NOT NULL,
    reached BIGINT NOT NULL,
    PRIMARY KEY(statistic, player_id));
CREATE INDEX IF NOT EXISTS scores_rank ON scores(statistic, value DESC, reached);
CREATE TABLE IF NOT EXISTS user_data(
    player_id TEXT NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(player_id, key));
CREATE TABLE IF NOT EXISTS events(
    id BIGSERIAL PRIMARY KEY,
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    time BIGINT NOT NULL,
    params TEXT NOT NULL,
    received_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS events_name ON events(name, time);
)sql";

// The name is what exec_prepared looks up at run time, so a misspelt one shows only when the call
// is made.
struct Statement {
    const char* name;
    const char* sql;
};

// Some of these tell their result by the rows they touch: create_account returns no row if the
// id_hash is already there, and set_name affects none if the name is unchanged. player_days
// divides whole numbers, so with time in seconds 172805 / 86400 gives day 2, and DISTINCT leaves
// one row for each player and day.
const Statement kStatements[] = {
    {"find_account", "SELECT player_id, display_name FROM accounts WHERE id_hash = $1"},
    {"create_account",
     "INSERT INTO accounts(player_id, id_hash, display_name, created_ms) VALUES($1, $2, '', $3) "
     "ON CONFLICT(id_hash) DO NOTHING RETURNING player_id"},
    {"set_name", "UPDATE accounts SET display_name = $2 WHERE player_id = $1 AND display_name <> $2"},
    {"lock_player_boards",
     "SELECT statistic FROM boards WHERE statistic IN (SELECT statistic FROM scores WHERE player_id = $1) "
     "ORDER BY statistic FOR UPDATE"},
    {"bump_player_boards",
     "UPDATE boards SET version = version + 1 WHERE statistic IN (SELECT statistic FROM scores WHERE player_id = $1)"},
    {"board_row", "INSERT INTO boards(statistic, version) VALUES($1, 0) ON CONFLICT(statistic) DO NOTHING"},
    {"lock_board", "SELECT version FROM boards WHERE statistic = $1 FOR UPDATE"},
    {"old_score", "SELECT value FROM scores WHERE statistic = $1 AND player_id = $2"},
    {"bump_board", "UPDATE boards SET version = version + 1 WHERE statistic = $1 RETURNING version"},
    {"put_score",
     "INSERT INTO scores(statistic, player_id, value, reached) VALUES($1, $2, $3, $4) "
     "ON CONFLICT(statistic, player_id) DO UPDATE SET value = EXCLUDED.value, reached = EXCLUDED.reached"},
    {"board_version", "SELECT version FROM boards WHERE statistic = $1"},
    {"board_rows",
     "SELECT s.player_id, a.display_name, s.value FROM scores s JOIN accounts a ON a.player_id = s.player_id "
     "WHERE s.statistic = $1 ORDER BY s.value DESC, s.reached LIMIT $2 OFFSET $3"},
    {"put_data",
     "INSERT INTO user_data(player_id, key, value) VALUES($1, $2, $3) "
     "ON CONFLICT(player_id, key) DO UPDATE SET value = EXCLUDED.value"},
    {"count_data", "SELECT count(*) FROM user_data WHERE player_id = $1"},
    {"all_data", "SELECT key, value FROM user_data WHERE player_id = $1"},
    {"one_data", "SELECT value FROM user_data WHERE player_id = $1 AND key = $2"},
    {"add_event", "INSERT INTO events(player_id, name, time, params, received_ms) VALUES($1, $2, $3, $4, $5)"},
    {"event_counts", "SELECT name, count(*) FROM events GROUP BY name ORDER BY 2 DESC, 1"},
    {"player_days", "SELECT DISTINCT time / 86400, player_id FROM events WHERE name = $1"},
};

// Prepared statements belong to a single connection, so each one the pool opens has to go through
// here.
std::unique_ptr<pqxx::connection> connect(const std::string& url) {
    auto connection = std::make_unique<pqxx::connection>(url);
    for (const auto& statement : kStatements) connection->prepare(statement.name, statement.sql);
    return connection;
}

using Snapshot = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

// Holds no state but the pool, so what calls share lives in the database, and its row locks order
// writers across threads and processes alike.
class PostgresStore final : public Store {
public:
    // The URL is copied into the lambda because the pool opens connections long after the
    // constructor has returned. A failure while setting up the schema leaves the constructor as an
    // exception.
    explicit PostgresStore(const std::string& url) : pool_([url] { return connect(url); }) {
        withConnection([](pqxx::connection& c) {
            pqxx::work w(c);
            // The lock belongs to the transaction and is released when it ends, so a second
            // process waits here until the first one's tables are committed.
            w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
            w.exec(kSchema);
            w.commit();
            return 0;
        });
    }

    // Finds the account for the hash or, if `create` is set, makes it; the flag in the result is
    // true only for the call whose insert took effect.
    std::optional<LoginResult> login(const std::string& idHash, bool create) override {
        return withConnection([&](pqxx::connection& c) -> std::optional<LoginResult> {
            pqxx::work w(c);
            // Returning without a commit is fine here, as nothing has been written yet.
            if (auto found = findAccount(w, idHash)) return LoginResult{*found, false};
            if (!create) return std::nullopt;
            // Eight random bytes give a player id of 16 hex digits.
            std::string playerId = randomHex(8);
            auto inserted = w.exec_prepared("create_account", playerId, idHash, unixMillisNow());
            std::optional<LoginResult> out;
            // No row means that id_hash was already taken. The insert waits for a rival
            // transaction to finish, and at PostgreSQL's default isolation the next lookup sees
            // what that one committed.
            if (inserted.size() == 1) {
                out = LoginResult{Account{playerId, ""}, true};
            } else if (auto found = findAccount(w, idHash)) {
                // Another process created it between the lookup and the insert.
                out = LoginResult{*found, false};
            } else {
                throw std::runtime_error("the account vanished while it was created");
            }
            w.commit();
            return out;
        });
    }

    void setDisplayName(const std::string& playerId, const std::string& name) override {
        withConnection([&](pqxx::connection& c) {
            pqxx::work w(c);
            // An unchanged name or an unknown player affects no row, so the board versions stay
            // put and cached pages remain valid.
            if (w.exec_prepared("set_name", playerId, name).affected_rows() == 0) return 0;
            // Boards locked in one order: two renames never wait on each other
            // in a circle.
            w.exec_prepared("lock_player_boards", playerId);
            // Names appear in leaderboard answers, so every board the player has a score on gets a
            // new version, committed together with the name.
            w.exec_prepared("bump_player_boards", playerId);
            w.commit();
            return 0;
        });
    }

    // Keeps a player's best value on a board; a lower or equal one changes nothing.
    void submitStatistic(const std::string& statistic, const std::string& playerId, int64_t value) override {
        withConnection([&](pqxx::connection& c) {
            pqxx::work w(c);
            // The board's row lock puts the board's writers one after the
            // other, in whichever process they run.
            w.exec_prepared("board_row", statistic);
            // Must come before the old score is read: otherwise two submissions for one player
            // could both compare with the same old value, and the lower could be written last.
            w.exec_prepared("lock_board", statistic);
            auto old = w.exec_prepared("old_score", statistic, playerId);
            // An equal value is turned away too, so the player keeps the earlier `reached` and the
            // place it gives among ties.
            if (!old.empty() && old[0][0].as<int64_t>() >= value) return 0;
            // The new version doubles as the score's `reached`. If a board at version 7 takes a
            // best of 500, that score gets 8; another player's 500 straight after gets 9 and ranks
            // below it.
            int64_t version = w.exec_prepared1("bump_board", statistic)[0].as<int64_t>();
            w.exec_prepared("put_score", statistic, playerId, value, version);
            w.commit();
            return 0;
        });
    }

    Leaderboard leaderboard(const std::string& statistic, int start, int max) override {
        return withConnection([&](pqxx::connection& c) {
            // One snapshot covers both queries. Without it a score committed between them could
            // pair new rows with the old version, and a cache keyed by version would keep the
            // wrong answer.
            Snapshot w(c);
            Leaderboard board;
            auto version = w.exec_prepared("board_version", statistic);
            if (!version.empty()) board.version = version[0][0].as<int64_t>();
            // Positions count from zero like the offset: start 20 skips 20 rows and numbers the
            // first one returned 20.
            int position = start;
            for (const auto& row : w.exec_prepared("board_rows", statistic, max, start)) {
                board.entries.push_back(LeaderboardEntry{position++, row[0].as<std::string>(),
                                                         row[1].as<std::string>(), row[2].as<int64_t>()});
            }
            return board;
        });
    }

    int64_t leaderboardVersion(const std::string& statistic) override {
        return withConnection([&](pqxx::connection& c) {
            // A single read needs no transaction block around it.
            pqxx::nontransaction w(c);
            auto version = w.exec_prepared("board_version", statistic);
            // 0 means nobody has scored on the board: its row is inserted at 0 but raised to 1
            // before the first commit.
            return version.empty() ? int64_t{0} : version[0][0].as<int64_t>();
        });
    }

    bool setUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                     int maxKeys) override {
        return withConnection([&](pqxx::connection& c) {
            pqxx::work w(c);
            for (const auto& [key, value] : data) w.exec_prepared("put_data", playerId, key, value);
            // Counted after the writes, so overwriting a key costs nothing. With maxKeys 10 and 9
            // keys stored, one overwrite and two new keys make 11; the call returns false and the
            // rollback undoes all three.
            if (w.exec_prepared1("count_data", playerId)[0].as<int64_t>() > maxKeys) return false;
            w.commit();
            return true;
        });
    }

    std::map<std::string, std::string> userData(const std::string& playerId,
                                                const std::vector<std::string>& keys) override {
        return withConnection([&](pqxx::connection& c) {
            Snapshot w(c);
            std::map<std::string, std::string> out;
            // An empty list asks for everything the player has stored; the loop below then has
            // nothing to do.
            if (keys.empty()) {
                for (const auto& row : w.exec_prepared("all_data", playerId)) {
                    out[row[0].as<std::string>()] = row[1].as<std::string>();
                }
            }
            for (const auto& key : keys) {
                auto row = w.exec_prepared("one_data", playerId, key);
                // A key that is not stored is left out of the map, not returned as an empty
                // string.
                if (!row.empty()) out[key] = row[0][0].as<std::string>();
            }
            return out;
        });
    }

    void addEvents(const std::string& playerId, const std::vector<Event>& events) override {
        withConnection([&](pqxx::connection& c) {
            pqxx::work w(c);
            // Taken once, so the whole batch shares one received time. The single commit stores
            // all of its events or none.
            int64_t now = unixMillisNow();
            for (const auto& event : events) {
                w.exec_prepared("add_event", playerId, event.name, event.time, event.paramsJson, now);
            }
            w.commit();
            return 0;
        });
    }

    std::vector<EventCount> eventCounts() override {
        return withConnection([&](pqxx::connection& c) {
            Snapshot w(c);
            std::vector<EventCount> out;
            // The query sorts by count, highest first, then by name, so equal counts keep a steady
            // order.
            for (const auto& row : w.exec_prepared("event_counts")) {
                out.push_back(EventCount{row[0].as<std::string>(), row[1].as<int64_t>()});
            }
            return out;
        });
    }

    std::vector<PlayerDayEvent> playerDayEvents(const std::vector<std::string>& names) override {
        return withConnection([&](pqxx::connection& c) {
            Snapshot w(c);
            std::vector<PlayerDayEvent> out;
            // One query for each name, all in the same snapshot. A player who sent an event many
            // times in a day appears once for that day and name.
            for (const auto& name : names) {
                for (const auto& row : w.exec_prepared("player_days", name)) {
                    out.push_back(PlayerDayEvent{row[0].as<int64_t>(), row[1].as<std::string>(), name});
                }
            }
            return out;
        });
    }

private:
    // Takes the caller's transaction so that the lookup in login runs beside its insert. id_hash
    // is unique, so there is at most one row.
    static std::optional<Account> findAccount(pqxx::work& w, const std::string& idHash) {
        auto rows = w.exec_prepared("find_account", idHash);
        if (rows.empty()) return std::nullopt;
        return Account{rows[0][0].as<std::string>(), rows[0][1].as<std::string>()};
    }

    // Runs `work` on a leased connection; a connection that broke is closed
    // instead of going back to the pool, so the next request opens a new one.
    template <class Work>
    std::invoke_result_t<Work&, pqxx::connection&> withConnection(Work&& work) {
        // Declared outside the call to `work`, so the transaction inside has ended, by commit or
        // rollback, before the lease returns the connection.
        auto lease = pool_.lease();
        try {
            return work(*lease);
        } catch (const pqxx::broken_connection&) {
            lease.markBroken();
            throw;
        } catch (const std::exception&) {
            // A failed statement usually leaves the connection usable, so it goes back to the pool
            // unless it has closed. Both handlers rethrow, leaving the caller to deal with the
            // error.
            if (!lease->is_open()) lease.markBroken();
            throw;
        }
    }

    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& url) { return std::make_unique<PostgresStore>(url); }

}  // namespace backend
