// The save store against a whole-file preference store, in the same run,
// like for like at two strengths of durability:
//   - against a killed process: the store as the game opens it (WAL,
//     commits written but not flushed), the whole file written and renamed
//     without fsync;
//   - against a power cut: the store opened with Durability::PowerCut
//     (every commit flushed), the whole file flushed before and after the
//     rename.
//   build-bench/bench_store --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/store.hpp"
#include "state/keys.hpp"
#include "state/save_keys.hpp"

namespace fs = std::filesystem;

namespace {
constexpr int kKeys = 2000;

std::string benchDir() {
    fs::path d = fs::temp_directory_path() / ("fd_bench_store_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d.string();
}

std::unique_ptr<fd::Store> filledStore(const std::string& path,
                                       fd::Store::Durability durability = fd::Store::Durability::KilledProcess) {
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    std::string err;
    auto s = fd::Store::open(path, err, durability);
    for (int i = 0; i < kKeys; ++i) s->setInt(fd::key("key", i), i);
    return s;
}

// What a typical engine preference store does: keep the keys in memory and
// rewrite them all as one file on every save, to a temporary name that is
// then renamed over the old file (so a killed process leaves the old file or
// the new one). The text is built in one reused buffer and written with one
// call. With `flush` the file is synced before the rename and the folder
// after it, which is what surviving a power cut takes.
class WholeFilePrefs {
public:
    WholeFilePrefs(std::string path, bool flush) : path_(std::move(path)), tmp_(path_ + ".tmp"), flush_(flush) {
        fs::path folder = fs::path(path_).parent_path();
        folder_ = folder.empty() ? "." : folder.string();
    }
    void setInt(const std::string& k, int v) {
        values_[k] = v;
        save();
    }
    void save() {
        text_.clear();
        text_ += "<prefs>\n";
        char num[16];
        for (const auto& [k, v] : values_) {
            text_ += "  <int name=\"";
            text_ += k;
            text_ += "\" value=\"";
            text_.append(num, std::to_chars(num, num + sizeof num, v).ptr);
            text_ += "\"/>\n";
        }
        text_ += "</prefs>\n";
        int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        bool ok = ::write(fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size());
        if (flush_) ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
        if (!ok || std::rename(tmp_.c_str(), path_.c_str()) != 0) return;
        if (flush_) {
            int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
    }
    std::map<std::string, int> values_;

private:
    std::string path_, tmp_, folder_;
    std::string text_;
    bool flush_;
};

// A write is done when the call returns: wall time, five repetitions.
template <class B>
void reported(B* b) {
    b->Repetitions(5)->UseRealTime();
}
}  // namespace

// Safe from a killed process: the game's store as it opens it.
static void StoreSetInt(benchmark::State& state) {
    auto s = filledStore(benchDir() + "/set.db");
    int n = 0;
    for (auto _ : state) fd::keys::coins.set(*s, ++n);
}
BENCHMARK(StoreSetInt)->Apply([](auto* b) { reported(b); });

static void BaselineWholeFileSetInt(benchmark::State& state) {
    WholeFilePrefs p(benchDir() + "/prefs.xml", false);
    for (int i = 0; i < kKeys; ++i) p.values_[fd::key("key", i)] = i;
    const std::string coins(fd::keys::coins.name);
    int n = 0;
    for (auto _ : state) p.setInt(coins, ++n);
}
BENCHMARK(BaselineWholeFileSetInt)->Apply([](auto* b) { reported(b); });

// Safe from a power cut: every write waits for the disk.
static void StoreSetIntFlushed(benchmark::State& state) {
    auto s = filledStore(benchDir() + "/flushed.db", fd::Store::Durability::PowerCut);
    int n = 0;
    for (auto _ : state) fd::keys::coins.set(*s, ++n);
}
BENCHMARK(StoreSetIntFlushed)->Apply([](auto* b) { reported(b); });

static void BaselineWholeFileSetIntFlushed(benchmark::State& state) {
    WholeFilePrefs p(benchDir() + "/flushed.xml", true);
    for (int i = 0; i < kKeys; ++i) p.values_[fd::key("key", i)] = i;
    const std::string coins(fd::keys::coins.name);
    int n = 0;
    for (auto _ : state) p.setInt(coins, ++n);
}
BENCHMARK(BaselineWholeFileSetIntFlushed)->Apply([](auto* b) { reported(b); });

static void StoreGetInt(benchmark::State& state) {
    auto s = filledStore(benchDir() + "/get.db");
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s->getInt(fd::key("key", (i++) % kKeys)));
}
BENCHMARK(StoreGetInt)->Repetitions(5);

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
