// The leaderboard read against a million entries: the store's top-100 query
// on SQLite and on PostgreSQL, and the same read over HTTP from a running
// server. Prints the median, 99th percentile and slowest of each.
//   build-bench/bench_backend [players] [reads]
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/bench_backend_seed.hpp"
#include "services/backend/server.hpp"
#include "services/backend/store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Takes its own copy of the times because sorting reorders them, and needs at least one. The
// figures are picked by index from the sorted list: of 2000 reads, the median is element 1000 and
// the 99th percentile element 1980.
void printFigures(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.3f ms   p99 %7.3f ms   max %7.3f ms   (%zu reads)\n", what, ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.back(), ms.size());
}

// Runs `read` one call after another and returns each call's time in milliseconds, in call order.
// `read` returns its row count, and anything but a full 100 ends the process, so no figure comes
// from a failed or short read.
std::vector<double> timeReads(int reads, const std::function<size_t()>& read) {
    std::vector<double> ms;
    for (int i = 0; i < reads; ++i) {
        auto t0 = Clock::now();
        size_t rows = read();
        // The time is taken before the row check, so it covers `read` alone.
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (rows != 100) {
            std::fprintf(stderr, "a read gave %zu rows\n", rows);
            std::exit(1);
        }
    }
    return ms;
}

// Expects a database that is already seeded; main fills in either the path or the URL and leaves
// the other empty.
void benchEngine(const char* name, const std::string& sqlitePath, const std::string& postgresUrl, int reads) {
    auto store = backend::openStore(sqlitePath, postgresUrl);
    std::string label = std::string(name) + " store, top 100";
    printFigures(label.c_str(), timeReads(reads, [&] { return store->leaderboard("time4", 0, 100).entries.size(); }));

    bench_backend::BenchServer bench(sqlitePath, postgresUrl);
    backend::Server& server = bench.server;
    const std::string& ticket = bench.ticket;
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers = {{"Authorization", "Bearer " + ticket}};
    label = std::string(name) + " over HTTP, top 100";
    // Each time covers the request, the reply and the parsing of its JSON, not the server's work
    // alone.
    printFigures(label.c_str(), timeReads(reads, [&] {
                     auto reply = client.Get("/v1/leaderboard?statistic=time4&start=0&max=100", headers);
                     return nlohmann::json::parse(reply->body)["entries"].size();
                 }));
}

}  // namespace

// `players` must be at least 100, or the first read comes up short and timeReads exits.
int main(int argc, char** argv) {
    int players = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    int reads = argc > 2 ? std::atoi(argv[2]) : 2000;

    std::string sqliteDir = bench_backend::scratchDir("backend_sqlite");
    std::string path = sqliteDir + "/backend.sqlite";
    auto t0 = Clock::now();
    bench_backend::seedSqlite(path, players);
    std::printf("SQLite: %d entries seeded in %.1f s\n", players, bench_backend::secondsSince(t0));
    benchEngine("SQLite", path, "", reads);
    // The store and the server were local to benchEngine and are gone by now, so nothing here
    // still uses the files.
    std::filesystem::remove_all(sqliteDir);

    // Lives to the end of main, where its destructor stops the cluster.
    bench_backend::PostgresCluster cluster(bench_backend::scratchDir("backend_pg"));
    if (!cluster.started) {
        std::printf("PostgreSQL: no cluster could be started (is postgresql-15 installed?)\n");
        return 1;
    }
    t0 = Clock::now();
    bench_backend::seedPostgres(cluster.url(), players);
    std::printf("PostgreSQL: %d entries seeded in %.1f s\n", players, bench_backend::secondsSince(t0));
    benchEngine("PostgreSQL", "", cluster.url(), reads);
    return 0;
}
