// A whole ranking chain on loopback, as the game runs it: login, the
// statistic, the display name and the list of 100, each request sent from
// the answer of the one before, through the game's HTTP client (its worker
// thread and the main loop's queue) to the backend the game embeds (SQLite).
// One iteration is one chain; the figure is its wall time.
//   build-bench/bench_ranking_chain --benchmark_report_aggregates_only=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/main_queue.hpp"
#include "platform/backend.hpp"
#include "platform/http/http_backend.hpp"
#include "services/backend/server.hpp"

namespace fs = std::filesystem;

namespace {

struct Rig {
    fs::path dir = fs::temp_directory_path() / ("fd_bench_ranking_" + std::to_string(getpid()));
    std::unique_ptr<backend::Server> server;
    fd::MainQueue queue;
    std::unique_ptr<fd::Backend> client;

    explicit Rig(int others) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        backend::Settings s;
        s.sqlitePath = (dir / "backend.db").string();
        s.requestsPerMinute = 1000000;
        server = std::make_unique<backend::Server>(s);
        if (!server->start()) throw std::runtime_error(server->error());
        fd::HttpBackendSettings h;
        h.address = [port = server->port()](std::string&) { return "http://127.0.0.1:" + std::to_string(port); };
        client = fd::createHttpBackend(queue, h);
        queue.setAwaitAnswers(true);
        // Other players on the list, so the download is a full page.
        for (int i = 0; i < others; ++i) chain("other" + std::to_string(i), "Rider" + std::to_string(i), -10000 - i);
    }
    ~Rig() {
        client.reset();
        server.reset();
        fs::remove_all(dir);
    }
    // One chain; returns the entries the list came back with.
    size_t chain(const std::string& id, const std::string& name, int32_t value) {
        size_t rows = 0;
        bool finished = false;
        auto fail = [&](const fd::BackendError& e) {
            finished = true;
            throw std::runtime_error(e.report());
        };
        client->login(id, true, [&](const fd::BackendLogin& l) {
            client->updateStatistic(l.ticket, "time4", value, [&, t = l.ticket](const fd::Backend::Nothing&) {
                client->updateDisplayName(t, name, [&, t](const std::string&) {
                    client->leaderboard(t, "time4", 0, 100, [&](const fd::Leaderboard& b) {
                        rows = b.entries.size();
                        finished = true;
                    }, fail);
                }, fail);
            }, fail);
        }, fail);
        while (!finished) queue.deliver();
        return rows;
    }
};

void BM_RankingChain(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    int32_t t = -20000;
    size_t rows = 0;
    for (auto _ : state) rows = rig.chain("me", "Ada", ++t);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RankingChain)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
