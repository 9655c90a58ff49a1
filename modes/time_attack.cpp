/*
 * Times laps and lets a ghost follow a stored path. A timer records the moped's position and
 * rotation, the physics step adds up the lap clock, and the frame update moves the ghost, all of
 * them only while running is 1. samples ties recording and replay together: it counts this lap's
 * samples and also picks the ghost's next path point, so both advance at the same rate. startrace
 * judges the lap that ended before it clears the clock, samples and checkpoints.
 */
#include "modes/time_attack.hpp"

#include "progress/ride_statistics.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/ghost.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

// Where a new ghost waits, far from every circuit, until it has a path.
constexpr Vec3 kGhostWaiting{11340.8f, 4.12f, 108.3f};

}  // namespace

bool TimeAttack::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"findparts", &TimeAttack::findparts},
                              {"updateposition", &TimeAttack::updateposition},
                              {"checkpointnow", &TimeAttack::checkpointnow},
                              {"startrace", &TimeAttack::startrace},
                              {"startrace2", &TimeAttack::startrace2}});
}

void TimeAttack::onCreated() {
    object().invokeLater("findparts", 1);
    // A sample taken before findparts has set running to 1 returns without recording.
    object().invokeRepeating("updateposition", 1, kSampleInterval);
    ghostPath = loadGhostPath(runtime().store(), track);
}

Object* TimeAttack::ghost() const { return ghost_ ? &ghost_->object() : nullptr; }
Object* TimeAttack::sampledMoped() const { return moped_ ? &moped_->object() : nullptr; }

void TimeAttack::findparts() {
    Object* m = scene().find(names::kPlayerMoped);
    moped_ = m ? m->get<RigidBody>() : nullptr;
    running = 1;
}

void TimeAttack::updateposition() {
    if (running != 1) return;
    Object* m = sampledMoped();
    if (!m) {
        // The clock stops along with the sampling while the moped is missing. findparts sets
        // running again after a second, and if there is still no moped the next sample comes back
        // here, so the search repeats.
        running = 0;
        object().invokeLater("findparts", 1);
        return;
    }
    lap.push_back({m->position(), m->rotation()});
    ++samples;
}

void TimeAttack::onPhysicsStep() {
    if (running == 1) lapTime += Time::kPhysicsStep;
}

void TimeAttack::onUpdate(float) {
    Object* g = ghost();
    // The ghost needs a point after the current one; once the samples reach the end of its path it
    // stays where it is.
    if (running != 1 || !g || ghostPath.empty() || static_cast<size_t>(samples) + 1 >= ghostPath.size()) return;
    if (samples == 0) {
        g->setPosition(ghostPath.front().position);
        return;
    }
    const PathSample& next = ghostPath[static_cast<size_t>(samples) + 1];
    // Covers 3% of the remaining way each frame, so the ghost glides towards the next sample
    // instead of jumping ten times a second.
    g->setPosition(slerpPosition(g->position(), next.position, kGhostFollow));
    g->setRotation(slerp(g->rotation(), next.rotation, kGhostFollow));
}

void TimeAttack::checkpointnow() { ++checkpoint; }

void TimeAttack::newGhost() {
    Scene& s = scene();
    // The old ghost goes first, so that the name belongs to a single object.
    if (Object* old = s.find(names::kGhost)) s.remove(old);
    Object* m = s.find(names::kPlayerMoped);
    moped_ = m ? m->get<RigidBody>() : nullptr;

    const Object* canvas = s.find(names::kCanvas);
    Object* g = s.instantiate(ghostTemplate, canvas ? canvas->position() : Vec3{}, canvas ? canvas->rotation() : Quat{});
    ghost_ = g ? g->get<Ghost>() : nullptr;
    if (!g) return;
    g->setPosition(kGhostWaiting);
    g->setLocalEuler({0, 90, 0});
    g->setName(names::kGhost);
    if (!ghostPath.empty() && m) g->setPosition(m->position() + Vec3{0, 0, -1});
}

void TimeAttack::keepLap(float zOffset) {
    ghostPath.insert(ghostPath.end(), lap.begin(), lap.end());
    saveGhostPath(runtime().store(), track, lap, zOffset);
}

void TimeAttack::startrace() {
    newGhost();
    running = 1;
    // Two are needed. The first lap starts at 1 and needs one checkpoint more; later laps start at
    // 0 and need two.
    if (checkpoint > 1) {
        ++validLaps;
        lastValidLap = lapTime;
        countLap(runtime().store());  // the statistics of laps ridden
        if (lapTime < record) {
            Store& st = runtime().store();
            // The store gets wholeLapSeconds of the time, while record keeps the exact value for
            // the comparisons of this visit.
            keys::timeAttackBest.set(st, wholeLapSeconds(lapTime));
            record = lapTime;
            if (Object* bank = scene().find(names::kEffectsSound)) bank->sendMessage(names::kPlayRecordSound);
            if (Object* t = scene().find(names::kLapRecordText))
                if (auto* text = t->get<UiText>()) text->text = "Lap time: " + formatNumber(record, "#");
            keepLap(0);
        }
    }
    checkpoint = 0;
    lapTime = 0;
    lap.clear();
    samples = 0;
}

void TimeAttack::startrace2() {
    running = 0;
    if (checkpoint > 1) {
        record = lapTime;
        // This lap end keeps its path 2 further along z than it was ridden.
        keepLap(2);
    }
    samples = 0;
}

}  // namespace fd
