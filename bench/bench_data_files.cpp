// Reading the game's data files as the start does: the opponents table the
// quick way (the plain file without a JSON document, as the start reads it)
// and through the whole document, and every file together.
//   build-bench/bench_data_files
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/game_data.hpp"
#include "content/opponent_tables.hpp"

namespace {

std::string opponentsText() {
    std::ifstream in(fd::dataFile("opponents.json"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void readOpponents(benchmark::State& state, bool document) {
    const std::string text = opponentsText();
    for (auto _ : state) {
        fd::OpponentTables t;
        std::string error;
        const bool ok = document ? fd::parseOpponentsDocument(text, "opponents.json", 31, t, error)
                                 : fd::parseOpponents(text, "opponents.json", 31, t, error);
        if (!ok) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(t.entries.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void OpponentsTablePlain(benchmark::State& state) { readOpponents(state, false); }
void OpponentsTableDocument(benchmark::State& state) { readOpponents(state, true); }

}  // namespace

BENCHMARK(OpponentsTablePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpponentsTableDocument)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
