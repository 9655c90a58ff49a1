// The save store against a whole-file preference store, in the same run.
//   build-bench/bench_store --benchmark_min_time=1
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/store.hpp"
#include "state/keys.hpp"

namespace fs = std::filesystem;

namespace {
constexpr int kKeys = 2000;

std::string benchDir() {
    fs::path d = fs::temp_directory_path() / ("fd_bench_store_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d.string();
}

std::unique_ptr<fd::Store> filledStore(const std::string& path) {
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    std::string err;
    auto s = fd::Store::open(path, err);
    for (int i = 0; i < kKeys; ++i) s->setInt(fd::key("key", i), i);
    return s;
}

// What a typical engine preference store does: keep the keys in memory and
// rewrite them all as one file (to a temporary name, then renamed) on save.
class WholeFilePrefs {
public:
    explicit WholeFilePrefs(std::string path) : path_(std::move(path)) {}
    void setInt(const std::string& k, int v) {
        values_[k] = v;
        save();
    }
    int getInt(const std::string& k) const {
        auto it = values_.find(k);
        return it == values_.end() ? 0 : it->second;
    }
    void save() {
        std::string tmp = path_ + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << "<prefs>\n";
            for (const auto& [k, v] : values_) out << "  <int name=\"" << k << "\" value=\"" << v << "\"/>\n";
            out << "</prefs>\n";
        }
        std::rename(tmp.c_str(), path_.c_str());
    }
    std::map<std::string, int> values_;

private:
    std::string path_;
};
}  // namespace

static void StoreSetInt(benchmark::State& state) {
    auto s = filledStore(benchDir() + "/set.db");
    int n = 0;
    for (auto _ : state) s->setInt("coins", ++n);
}
BENCHMARK(StoreSetInt)->ComputeStatistics("median", [](const std::vector<double>& v) {
    std::vector<double> c = v;
    std::nth_element(c.begin(), c.begin() + c.size() / 2, c.end());
    return c[c.size() / 2];
})->Repetitions(5);

static void StoreGetInt(benchmark::State& state) {
    auto s = filledStore(benchDir() + "/get.db");
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s->getInt(fd::key("key", (i++) % kKeys)));
}
BENCHMARK(StoreGetInt)->Repetitions(5);

static void BaselineWholeFileSetInt(benchmark::State& state) {
    WholeFilePrefs p(benchDir() + "/prefs.xml");
    for (int i = 0; i < kKeys; ++i) p.values_[fd::key("key", i)] = i;
    int n = 0;
    for (auto _ : state) p.setInt("coins", ++n);
}
BENCHMARK(BaselineWholeFileSetInt)->Repetitions(5);

static void StoreColdOpen2000Keys(benchmark::State& state) {
    std::string path = benchDir() + "/open.db";
    filledStore(path);
    for (auto _ : state) {
        std::string err;
        auto s = fd::Store::open(path, err);
        benchmark::DoNotOptimize(s->getInt("key7"));
    }
}
BENCHMARK(StoreColdOpen2000Keys)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(benchDir());
    return 0;
}
