// Leaderboard reads per second over HTTP, measured with wrk against the same
// server's "hello" operation (the ticket check alone) in one run, on SQLite
// and on PostgreSQL with a million entries. The two are measured in turns
// (hello, leaderboard, hello, leaderboard, ...) so that drift of the machine
// falls on both alike.
//   build-bench/bench_backend_http [players] [seconds per turn] [turns] [connections]
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_backend_seed.hpp"
#include "services/backend/server.hpp"

namespace {

struct Load {
    int seconds = 5;
    int turns = 3;
    int connections = 16;
};

// Requests per second that wrk reports for `url`, 0 when it fails.
double wrk(const std::string& url, const std::string& ticket, const Load& load) {
    std::string command = "wrk -t2 -c" + std::to_string(load.connections) + " -d" + std::to_string(load.seconds) +
                          "s -H 'Authorization: Bearer " + ticket + "' '" + url + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    char line[512];
    double perSecond = 0;
    long errors = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        std::sscanf(line, "Requests/sec: %lf", &perSecond);
        long status = 0;
        if (std::sscanf(line, "  Non-2xx or 3xx responses: %ld", &status) == 1) errors += status;
    }
    pclose(pipe);
    if (errors > 0) std::fprintf(stderr, "%s: %ld answers were not 200\n", url.c_str(), errors);
    return perSecond;
}

void measure(const char* name, const std::string& sqlitePath, const std::string& postgresUrl, const Load& load) {
    bench_backend::BenchServer bench(sqlitePath, postgresUrl);
    backend::Server& server = bench.server;
    const std::string& ticket = bench.ticket;
    std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    double hello = 0;
    double board = 0;
    for (int turn = 0; turn < load.turns; ++turn) {
        double h = wrk(base + "/v1/hello", ticket, load);
        double b = wrk(base + "/v1/leaderboard?statistic=time4&start=0&max=100", ticket, load);
        std::printf("%-10s turn %d: hello %9.0f/s   leaderboard top 100 %9.0f/s   (%.0f %%)\n", name, turn + 1, h, b,
                    h > 0 ? 100.0 * b / h : 0.0);
        hello += h;
        board += b;
    }
    std::printf("%-10s all turns: hello %9.0f/s   leaderboard top 100 %9.0f/s   (%.0f %%)\n", name,
                hello / load.turns, board / load.turns, hello > 0 ? 100.0 * board / hello : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int players = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    Load load;
    if (argc > 2) load.seconds = std::atoi(argv[2]);
    if (argc > 3) load.turns = std::atoi(argv[3]);
    if (argc > 4) load.connections = std::atoi(argv[4]);
    if (bench_backend::shell("wrk --version >/dev/null 2>&1") < 0 || bench_backend::shell("command -v wrk >/dev/null") != 0) {
        std::fprintf(stderr, "wrk is not installed (Debian package wrk)\n");
        return 1;
    }

    std::string sqliteDir = bench_backend::scratchDir("backend_http_sqlite");
    std::string path = sqliteDir + "/backend.sqlite";
    bench_backend::seedSqlite(path, players);
    measure("SQLite", path, "", load);
    std::filesystem::remove_all(sqliteDir);

    bench_backend::PostgresCluster cluster(bench_backend::scratchDir("backend_http_pg"));
    if (!cluster.started) {
        std::fprintf(stderr, "PostgreSQL: no cluster could be started (is postgresql-15 installed?)\n");
        return 1;
    }
    bench_backend::seedPostgres(cluster.url(), players);
    measure("PostgreSQL", "", cluster.url(), load);
    return 0;
}
