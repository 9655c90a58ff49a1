/*
 * Builds a RunFile while the game runs and writes it when the ride ends. The load observer starts
 * and ends recordings, and the controls observer puts input into the pending frame. The runner has
 * to call beforeFrame, command and afterFrame in that order around a frame, and finish after the
 * last one. A new best is also kept beside the store, with its path in a file of its own.
 */
#include "app/run_recorder.hpp"

#include "app/script.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "modes/drag_race.hpp"
#include "modes/run_ghost.hpp"
#include "state/ghost_race.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

RunRecorder::RunRecorder(Runtime& rt, std::string recordPath) : rt_(rt), recordPath_(std::move(recordPath)) {
    // Any load ends the ride being recorded; loading the ride again therefore closes one run and
    // starts the next.
    rt_.setLoadObserver([this](int index) {
        if (recording_) end();
        if (index == scenes::kRide) begin(index);
    });
    rt_.controls().setObserver([this](const InputEvent& e) {
        if (!recording_) return;
        (rt_.inputPhase() ? pending_.before : pending_.events).push_back(e);
    });
}

RunRecorder::~RunRecorder() {
    // Both observers hold this, so they are removed before the recorder goes; the runtime has to
    // outlive it.
    rt_.setLoadObserver({});
    rt_.controls().setObserver({});
}

std::string RunRecorder::bestRunFile(const std::string& storePath, int worldCode) {
    return bestRunSideFile(storePath, RunGhost::distanceTag(worldCode), ".run");
}

void RunRecorder::begin(int sceneIndex) {
    recording_ = true;
    // When the ride loads within a frame, closing that frame here keeps it out of the run, which
    // starts with the next one.
    frameOpen_ = false;
    finished_ = 0;
    pending_ = {};
    run_ = {};
    run_.build = buildId();
    run_.scene = sceneIndex;
    run_.random = rt_.random().saveState();
    const Time& t = rt_.time();
    run_.realTime = t.realTime;
    run_.frameCount = t.frameCount;
    run_.physicsSteps = t.physicsSteps;
    run_.timeScale = t.timeScale;
    run_.date = rt_.date();
    Controls& c = rt_.controls();
    run_.held = c.heldControls();
    run_.tilt = c.tilt();
    run_.screenW = c.screenWidth();
    run_.screenH = c.screenHeight();
    run_.store = rt_.store().all();
    run_.worldCode = keys::worldCode.get(rt_.store());
    recordAtStart_ = distanceClass(run_.worldCode).record().get(rt_.store());
    // A stored 0 becomes 666, so a first time of 12.5 counts as better in end().
    if (recordAtStart_ < 1) recordAtStart_ = 666;  // no time yet, as the race reads it
}

void RunRecorder::command(const ScriptCommand& c) {
    if (!recording_) return;
    if (c.verb == "click") pending_.commands.push_back({c.verb, c.arg1});
    else if (c.verb == "send" || c.verb == "type") pending_.commands.push_back({c.verb, c.arg1, c.arg2});
}

void RunRecorder::beforeFrame() {
    frameOpen_ = recording_;
    pending_ = {};
}

void RunRecorder::afterFrame(float dt) {
    if (!recording_ || !frameOpen_) return;
    pending_.dt = dt;
    run_.frames.push_back(std::move(pending_));
    pending_ = {};
    Scene* s = rt_.scene();
    Object* g = s ? s->find(names::kRace) : nullptr;
    const DragRace* race = g ? g->get<DragRace>() : nullptr;
    // finished_ is set after this test, so the frame of the finish still adds its point and later
    // frames add none.
    if (!race || race->released == 0 || finished_) return;
    if (race->playerFinished == 1) {
        finished_ = 1;
        run_.finishTime = race->playerTime;
    }
    if (Object* m = s->find(names::kPlayerMoped)) {
        const Vec3 p = m->position();
        const Quat q = m->rotation();
        // The clock stands at 6 when the lamp turns green, so 8.5 is stored as 2.5.
        run_.path.push_back({race->clock - 6, p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
}

void RunRecorder::end() {
    recording_ = false;
    std::string error;
    if (!recordPath_.empty() && !writeRunFile(recordPath_, run_, error)) logLine("run: " + error);
    // A new best of the distance: the race saved its time as the record.
    const std::string& storePath = rt_.store().path();
    // Being faster than at the start is not enough: the store must hold exactly this time, which
    // shows that it was saved as the record.
    if (finished_ && !storePath.empty() && run_.finishTime < recordAtStart_ &&
        distanceClass(run_.worldCode).record().get(rt_.store()) == run_.finishTime) {
        // The path goes beside it once, as the ghost reads it.
        if (!writeRunFile(bestRunFile(storePath, run_.worldCode), run_, error, false)) logLine("run: " + error);
        // The ghost of "race my best" rides the path.
        std::vector<GhostPoint> path;
        for (const RunPathPoint& p : run_.path) path.push_back({p.t, p.x, p.y, p.z, p.qx, p.qy, p.qz, p.qw});
        if (!RunGhost::writePath(bestPathFile(storePath, RunGhost::distanceTag(run_.worldCode)), path, error))
            logLine("run: " + error);
    }
}

void RunRecorder::finish() {
    if (recording_) end();
}

}  // namespace fd
