// The backend benchmarks' databases: a leaderboard of a million players on
// SQLite and on a throwaway PostgreSQL cluster, filled in bulk by SQL
// (through the store's own tables) rather than a million requests.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "services/backend/postgres_store.hpp"
#include "services/backend/server.hpp"
#include "services/backend/store.hpp"

// The benchmarks open PostgreSQL databases through openStore and the server.
inline const bool kBenchPostgresEnabled = (backend::enablePostgresStore(), true);

namespace bench_backend {

inline double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string scratchDir(const char* what) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("fd_bench_") + what + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Creates the tables through the store, then fills `players` accounts with
// one "time4" entry each (times from 3 s to 603 s).
inline void seedSqlite(const std::string& path, int players) {
    backend::openStore(path, "");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(players) + ") "
        "INSERT INTO accounts(player_id, id_hash, display_name, created_ms) "
        "SELECT printf('%016x', i), printf('hash%d', i), 'Bomber' || i, 0 FROM n;"
        "INSERT INTO scores(statistic, player_id, value, reached) "
        "SELECT 'time4', player_id, -(3000 + abs(random()) % 600000), rowid FROM accounts;"
        "INSERT INTO boards(statistic, version) VALUES('time4', " + std::to_string(players) + ");"
        "COMMIT; ANALYZE;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error("seeding SQLite: " + message);
    }
    sqlite3_close(db);
}

// A PostgreSQL cluster in `dir` (the tests' script), stopped with the object.
struct PostgresCluster {
    explicit PostgresCluster(std::string dir) : dir(std::move(dir)) {
        started = shell(std::string(FD_SOURCE_DIR) + "/tests/services/backend/postgres_cluster.sh start " + this->dir) == 0;
    }
    ~PostgresCluster() {
        if (started) shell(std::string(FD_SOURCE_DIR) + "/tests/services/backend/postgres_cluster.sh stop " + dir);
    }
    std::string url() const { return "host=" + dir + " port=5432 user=postgres dbname=postgres"; }
    std::string dir;
    bool started = false;
};

inline void seedPostgres(const std::string& url, int players) {
    backend::openStore("", url);
    std::string n = std::to_string(players);
    std::string sql =
        "BEGIN;"
        "INSERT INTO accounts(player_id, id_hash, display_name, created_ms) "
        "SELECT lpad(to_hex(i), 16, '0'), 'hash' || i, 'Bomber' || i, 0 FROM generate_series(1, " + n + ") i;"
        "INSERT INTO scores(statistic, player_id, value, reached) "
        "SELECT 'time4', lpad(to_hex(i), 16, '0'), -(3000 + floor(random() * 600000)::bigint), i "
        "FROM generate_series(1, " + n + ") i;"
        "INSERT INTO boards(statistic, version) VALUES('time4', " + n + ");"
        "COMMIT; ANALYZE;";
    if (shell("psql '" + url + "' -qAt -v ON_ERROR_STOP=1 -c \"" + sql + "\" >/dev/null") != 0) {
        throw std::runtime_error("seeding PostgreSQL failed");
    }
}

// A server on the benchmark's database with no rate limit to speak of, and
// a reader's ticket.
struct BenchServer {
    BenchServer(const std::string& sqlitePath, const std::string& postgresUrl) : server(settingsFor(sqlitePath, postgresUrl)) {
        if (!server.start()) {
            std::fprintf(stderr, "%s\n", server.error().c_str());
            std::exit(1);
        }
        httplib::Client client("127.0.0.1", server.port());
        auto login = client.Post("/v1/login", R"({"custom_id": "bench-reader", "create_account": true})",
                                 "application/json");
        ticket = nlohmann::json::parse(login->body)["ticket"];
    }
    static backend::Settings settingsFor(const std::string& sqlitePath, const std::string& postgresUrl) {
        backend::Settings settings;
        settings.sqlitePath = sqlitePath;
        settings.postgresUrl = postgresUrl;
        settings.hashSecret = "bench-secret-0123456789";
        settings.requestsPerMinute = 1'000'000'000;
        return settings;
    }
    backend::Server server;
    std::string ticket;
};

}  // namespace bench_backend
