#include "app/kept_best_runs.hpp"

#include <nlohmann/json.hpp>

#include "app/run_file.hpp"
#include "app/run_recorder.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// A world code that races the list's distance: the challenges up to 50
// race the eighth mile, the next ones the quarter.
int worldCodeOf(ranking::List list) {
    switch (list) {
        case ranking::List::Eighth: return 1;
        case ranking::List::Quarter: return 51;
        case ranking::List::Manual:
        case ranking::List::Wins: break;
    }
    return 0;
}

}  // namespace

std::string KeptBestRuns::runToSend(ranking::List list) {
    const int world = worldCodeOf(list);
    const std::string& storePath = rt_.store().path();
    if (world == 0 || storePath.empty()) return {};
    const std::string file = RunRecorder::bestRunFile(storePath, world);
    RunFile run;
    std::string error;
    if (!readRunFile(file, run, error)) return {};
    // A run kept before a later best (set without recording) is not the
    // time the list holds.
    if (run.finishTime != distanceClass(world).record().get(rt_.store())) return {};
    std::string text = writeRunText(run, false);
    if (nlohmann::json{{"run", text}, {"value", 0}}.dump().size() > kMaxRequest) {
        logLine("run: the best run of " + std::string(ranking::statisticName(list)) + " is too large to send");
        return {};
    }
    auto it = accepted_.find(list);
    if (it != accepted_.end() && it->second == text) return {};
    return text;
}

void KeptBestRuns::accepted(ranking::List list, const std::string& runText) { accepted_[list] = runText; }

}  // namespace fd
