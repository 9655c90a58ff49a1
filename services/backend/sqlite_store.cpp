/*
 * Keeps accounts, leaderboards, user data and events in a SQLite file. A store method leases a
 * connection from the pool, usually opens a Transaction on it, and runs cached prepared statements
 * through SqliteStatement, which resets them when it goes out of scope. SQLite errors become
 * exceptions, and unwinding then resets the statement, rolls back and lets go of the lease. That
 * depends on declaration order: lease first, then transaction, then statements, so that they are
 * destroyed in reverse.
 */
#include "services/backend/sqlite_store.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <unordered_map>

#include "services/backend/connection_pool.hpp"
#include "services/backend/crypto.hpp"
#include "services/backend/tickets.hpp"

namespace backend {

namespace {

// Run on every open; IF NOT EXISTS leaves present tables as they are, so a column changed here
// does not reach an existing file. scores.reached holds the board version at which the value was
// set, and scores_rank follows the order leaderboard() sorts by.
const char* const kSqliteSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    player_id TEXT PRIMARY KEY,
    id_hash TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS boards(
    statistic TEXT PRIMARY KEY,
    version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
    statistic TEXT NOT NULL,
    player_id TEXT NOT NULL,
    value INTEGER NOT NULL,
    reached INTEGER NOT NULL,
    PRIMARY KEY(statistic, player_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_rank ON scores(statistic, value DESC, reached);
CREATE TABLE IF NOT EXISTS user_data(
    player_id TEXT NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(player_id, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS events(
    id INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    time INTEGER NOT NULL,
    params TEXT NOT NULL,
    received_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS events_name ON events(name, time);
)sql";

// Declared ahead because SqliteStatement keeps a reference to it; step() and check() call fail()
// and so are defined after the class.
class Connection;

// A prepared statement of the connection's cache, reset and unbound when
// the holder is done with it.
class SqliteStatement {
public:
    SqliteStatement(Connection& connection, sqlite3_stmt* stmt) : connection_(connection), stmt_(stmt) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // The statement stays in the connection's cache, so only its state is cleared. Without the
    // reset it would keep its read or write open, and the next bind on it would fail.
    ~SqliteStatement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    SqliteStatement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before step().
        // Parameter indexes start at 1, the column indexes below at 0.
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    SqliteStatement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while there is a row.
    bool step();
    void run() {
        while (step()) {
        }
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // The pointer is valid only until the next step or reset, hence the copy. The byte count
        // is asked for after the text, as SQLite advises, and a NULL column reads as an empty
        // string.
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
    }

private:
    void check(int rc);
    Connection& connection_;
    sqlite3_stmt* stmt_;
};

class Connection {
public:
    explicit Connection(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of the connection, so one thread at a time may
        // use it; each store method holds a lease for as long as it works.
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle that carries the message and has to be
            // closed, so the text is copied before the close.
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open the SQLite database " + path + ": " + message);
        }
        // A statement that meets another connection's lock waits up to 5 seconds before it fails
        // with a busy error, which surfaces here as an exception.
        sqlite3_busy_timeout(db_, 5000);
        // WAL lets readers go on while one writer commits; FULL syncs every
        // commit, so an acknowledged score survives a power cut too.
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + message);
        }
    }

    // Compiles each SQL text once per connection and hands out the cached statement afterwards.
    // Two live holders of the same literal would share one cursor and one set of bindings, so a
    // holder must be gone before the same call site prepares again, as in the loops below.
    SqliteStatement prepare(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
                fail();
            }
            it = statements_.emplace(sql, stmt).first;
        }
        return SqliteStatement(*this, it->second);
    }

    int changes() const { return sqlite3_changes(db_); }

    // Reads the connection's latest error, so it has to be called before another SQLite call on
    // the connection replaces it.
    [[noreturn]] void fail() const { throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
    // Keyed by the pointer, not by the characters: pass string literals, which keep their address
    // and content. A reused buffer with new text would get the old statement back.
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.fail();
}

void SqliteStatement::check(int rc) {
    if (rc != SQLITE_OK) connection_.fail();
}

// BEGIN on construction, ROLLBACK unless committed. Writers take the write
// lock up front (IMMEDIATE), so two writers never deadlock upgrading a read.
class Transaction {
public:
    Transaction(Connection& connection, bool write) : connection_(connection) {
        connection_.exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (!done_) rollbackQuietly();
    }
    // done_ is set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    void commit() {
        connection_.exec("COMMIT");
        done_ = true;
    }

private:
    // Runs from the destructor, possibly while another exception unwinds, where a second one
    // escaping would end the program.
    void rollbackQuietly() {
        try {
            connection_.exec("ROLLBACK");
        } catch (const std::exception&) {
            // The transaction is already gone (SQLite rolled it back itself).
        }
    }
    Connection& connection_;
    bool done_ = false;
};

class SqliteStore final : public Store {
public:
    // The lambda owns a copy of the path because the pool keeps it after the constructor returns.
    // Leasing a connection right away creates the tables and lets a bad path fail at opening
    // rather than at the first request.
    explicit SqliteStore(const std::string& path)
        : pool_([path] { return std::make_unique<Connection>(path); }) {
        auto connection = pool_.lease();
        connection->exec(kSqliteSchema);
    }

    std::optional<LoginResult> login(const std::string& idHash, bool create) override {
        auto c = pool_.lease();
        if (auto found = findAccount(*c, idHash)) return LoginResult{*found, false};
        if (!create) return std::nullopt;
        // No transaction is open, so each statement stands alone and the lookup after a lost
        // insert sees the other request's committed row. The conflict clause covers id_hash only;
        // a clash on player_id throws.
        std::string playerId = randomHex(8);
        c->prepare("INSERT INTO accounts(player_id, id_hash, display_name, created_ms) VALUES(?1, ?2, '', ?3) "
                   "ON CONFLICT(id_hash) DO NOTHING")
            .bind(1, playerId)
            .bind(2, idHash)
            .bind(3, unixMillisNow())
            .run();
        if (c->changes() == 1) return LoginResult{Account{playerId, ""}, true};
        // Another request created it between the lookup and the insert.
        if (auto found = findAccount(*c, idHash)) return LoginResult{*found, false};
        throw std::runtime_error("the account vanished while it was created");
    }

    void setDisplayName(const std::string& playerId, const std::string& name) override {
        auto c = pool_.lease();
        Transaction tx(*c, true);
        c->prepare("UPDATE accounts SET display_name = ?2 WHERE player_id = ?1 AND display_name <> ?2")
            .bind(1, playerId)
            .bind(2, name)
            .run();
        // Nothing changed means an unknown player or the same name again; the transaction rolls
        // back and the boards keep their versions.
        if (c->changes() == 0) return;
        c->prepare("UPDATE boards SET version = version + 1 "
                   "WHERE statistic IN (SELECT statistic FROM scores WHERE player_id = ?1)")
            .bind(1, playerId)
            .run();
        tx.commit();
    }

    void submitStatistic(const std::string& statistic, const std::string& playerId, int64_t value) override {
        auto c = pool_.lease();
        Transaction tx(*c, true);
        {
            auto old = c->prepare("SELECT value FROM scores WHERE statistic = ?1 AND player_id = ?2");
            old.bind(1, statistic).bind(2, playerId);
            // Equal values return too, so a repeated score keeps its earlier place. With -61000
            // stored, -62000 and -61000 change nothing, while -60000 goes on.
            if (old.step() && old.integer(0) >= value) return;
        }
        int64_t version = 0;
        {
            // The first entry creates the board at version 1, later ones add 1. The new version is
            // also stored as reached, which settles ties: of two players with the same value, one
            // set at version 7 ranks before one set at version 8.
            auto bump = c->prepare("INSERT INTO boards(statistic, version) VALUES(?1, 1) "
                                   "ON CONFLICT(statistic) DO UPDATE SET version = version + 1 RETURNING version");
            bump.bind(1, statistic);
            if (!bump.step()) throw std::runtime_error("the board's version did not move");
            version = bump.integer(0);
            // Steps past the returned row to the end, so the write is finished before COMMIT,
            // which fails while a write statement is still pending.
            bump.run();
        }
        c->prepare("INSERT INTO scores(statistic, player_id, value, reached) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(statistic, player_id) DO UPDATE SET value = excluded.value, reached = excluded.reached")
            .bind(1, statistic)
            .bind(2, playerId)
            .bind(3, value)
            .bind(4, version)
            .run();
        tx.commit();
    }

    Leaderboard leaderboard(const std::string& statistic, int start, int max) override {
        auto c = pool_.lease();
        Leaderboard board;
        // One read transaction gives the version and the rows the same snapshot. It is never
        // committed; the rollback at the end has nothing to undo.
        Transaction tx(*c, false);
        {
            auto version = c->prepare("SELECT version FROM boards WHERE statistic = ?1");
            version.bind(1, statistic);
            if (version.step()) board.version = version.integer(0);
        }
        auto rows = c->prepare(
            "SELECT s.player_id, a.display_name, s.value FROM scores s JOIN accounts a ON a.player_id = s.player_id "
            "WHERE s.statistic = ?1 ORDER BY s.value DESC, s.reached LIMIT ?2 OFFSET ?3");
        rows.bind(1, statistic).bind(2, int64_t{max}).bind(3, int64_t{start});
        // Positions count from 0 over the whole board: with start 100 the first row gets position
        // 100.
        int position = start;
        while (rows.step()) {
            board.entries.push_back(LeaderboardEntry{position++, rows.text(0), rows.text(1), rows.integer(2)});
        }
        return board;
    }

    int64_t leaderboardVersion(const std::string& statistic) override {
        auto c = pool_.lease();
        auto version = c->prepare("SELECT version FROM boards WHERE statistic = ?1");
        version.bind(1, statistic);
        return version.step() ? version.integer(0) : 0;
    }

    bool setUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                     int maxKeys) override {
        auto c = pool_.lease();
        Transaction tx(*c, true);
        for (const auto& [key, value] : data) {
            c->prepare("INSERT INTO user_data(player_id, key, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value")
                .bind(1, playerId)
                .bind(2, key)
                .bind(3, value)
                .run();
        }
        {
            // Counted after the writes, which the transaction itself sees, so overwritten keys are
            // not counted twice. With maxKeys 10 and 9 keys held, sending one known and two new
            // keys gives 11, and the rollback undoes the overwrite as well.
            auto count = c->prepare("SELECT count(*) FROM user_data WHERE player_id = ?1");
            count.bind(1, playerId);
            if (!count.step() || count.integer(0) > maxKeys) return false;
        }
        tx.commit();
        return true;
    }

    std::map<std::string, std::string> userData(const std::string& playerId,
                                                const std::vector<std::string>& keys) override {
        auto c = pool_.lease();
        std::map<std::string, std::string> out;
        if (keys.empty()) {
            auto rows = c->prepare("SELECT key, value FROM user_data WHERE player_id = ?1");
            rows.bind(1, playerId);
            while (rows.step()) out[rows.text(0)] = rows.text(1);
            return out;
        }
        // The separate lookups share one snapshot, so a concurrent setUserData() shows up entirely
        // or not at all. Keys that are not stored are left out of the result.
        Transaction tx(*c, false);
        for (const auto& key : keys) {
            auto row = c->prepare("SELECT value FROM user_data WHERE player_id = ?1 AND key = ?2");
            row.bind(1, playerId).bind(2, key);
            if (row.step()) out[key] = row.text(0);
        }
        return out;
    }

    void addEvents(const std::string& playerId, const std::vector<Event>& events) override {
        auto c = pool_.lease();
        // One transaction for the batch: either all its events are stored or none, with a single
        // commit to sync.
        Transaction tx(*c, true);
        int64_t now = unixMillisNow();
        for (const auto& event : events) {
            c->prepare("INSERT INTO events(player_id, name, time, params, received_ms) VALUES(?1, ?2, ?3, ?4, ?5)")
                .bind(1, playerId)
                .bind(2, event.name)
                .bind(3, event.time)
                .bind(4, event.paramsJson)
                .bind(5, now)
                .run();
        }
        tx.commit();
    }

    std::vector<EventCount> eventCounts() override {
        auto c = pool_.lease();
        std::vector<EventCount> out;
        auto rows = c->prepare("SELECT name, count(*) FROM events GROUP BY name ORDER BY 2 DESC, 1");
        while (rows.step()) out.push_back(EventCount{rows.text(0), rows.integer(1)});
        return out;
    }

    std::vector<PlayerDayEvent> playerDayEvents(const std::vector<std::string>& names) override {
        auto c = pool_.lease();
        std::vector<PlayerDayEvent> out;
        Transaction tx(*c, false);
        for (const auto& name : names) {
            // Integer division turns seconds into UTC days: 86399 gives day 0, 86400 day 1.
            // DISTINCT leaves one row per player and day however often the event came.
            auto rows = c->prepare("SELECT DISTINCT time / 86400, player_id FROM events WHERE name = ?1");
            rows.bind(1, name);
            while (rows.step()) out.push_back(PlayerDayEvent{rows.integer(0), rows.text(1), name});
        }
        return out;
    }

private:
    static std::optional<Account> findAccount(Connection& c, const std::string& idHash) {
        auto row = c.prepare("SELECT player_id, display_name FROM accounts WHERE id_hash = ?1");
        row.bind(1, idHash);
        if (!row.step()) return std::nullopt;
        return Account{row.text(0), row.text(1)};
    }

    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace backend
