/*
 * Replays an uploaded run and takes the verdict from what the replay leaves in the race and in its
 * store. Cheap refusals come first: an unreadable file, another scene, an unranked distance. Only
 * then is the lock taken, the game data loaded and the ride run on a store of its own. The verdict
 * is written only when the run has passed.
 */
#include "app/run_verifier.hpp"

#include <mutex>

#include "app/replay.hpp"
#include "app/run_file.hpp"
#include "content/game_content.hpp"
#include "content/game_data.hpp"
#include "engine/runtime.hpp"
#include "modes/drag_race.hpp"
#include "online/ranking_rules.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

bool verifyRunText(const std::string& runText, backend::RunVerdict& verdict, std::string& why) {
    RunFile run;
    if (!readRunText(runText, run, why)) return false;
    if (run.scene != scenes::kRide) {
        why = "the run is not a ride";
        return false;
    }
    const Distance distance = distanceClass(run.worldCode).distance;
    if (distance == Distance::Mile) {
        why = "only the eighth and the quarter mile are ranked";
        return false;
    }
    const ranking::List list = distance == Distance::Eighth ? ranking::List::Eighth : ranking::List::Quarter;
    // One replay at a time: the game's tables and pictures are shared by
    // every runtime of the process.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> lock(oneAtATime);
    std::string error;
    if (!loadGameData(error)) {
        why = "the game's data cannot be read: " + error;
        return false;
    }
    auto store = Store::memory();
    // The recorded keys go in before the replay, since the state a ride starts from includes its
    // save store.
    restoreRunStore(*store, run);
    Runtime rt(*store, 1);
    rt.setPresentation(false);
    rt.setBrowserEnabled(false);
    registerGameContent(rt);
    replayRun(rt, run);
    Object* g = rt.scene() ? rt.scene()->find(names::kRace) : nullptr;
    const DragRace* race = g ? g->get<DragRace>() : nullptr;
    if (!race || race->playerFinished != 1) {
        why = "the run does not reach the finish";
        return false;
    }
    // Compared exactly: a replay on the same build repeats the ride bit for bit, so even the
    // smallest difference is a refusal.
    if (race->playerTime != run.finishTime) {
        why = "the replay does not finish on the run's own time";
        return false;
    }
    // A ride of 12.4 that leaves 12.1 as the record in the store is refused here.
    if (distanceClass(run.worldCode).record().get(*store) != race->playerTime) {
        why = "the run is not the best time of its distance";
        return false;
    }
    const auto value = ranking::uploadValue(list, *store);
    if (!value) {
        why = "the run's time cannot be ranked";
        return false;
    }
    verdict.statistic = ranking::statisticName(list);
    verdict.value = *value;
    return true;
}

}  // namespace fd
