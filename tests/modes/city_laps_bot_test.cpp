// A bot rides the time attack circuit on the flat city scene: a small
// steering controller tilts the moped towards the circuit's corners through
// the runtime's controls and holds the throttle. After three laps it races
// its own ghost, which must keep to the path it saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "content/city_modes.hpp"
#include "content/game_content.hpp"
#include "content/tracks/city_layout.hpp"
#include "engine/controls.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/ghost_path.hpp"
#include "modes/time_attack.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace {

// Shortest distance from `p` to the polyline through the path's positions,
// in the ground plane.
float distanceToPath(const fd::Vec3& p, const fd::Path& path) {
    float best = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) {
        const fd::Vec3 a = path[i - 1].position, b = path[i].position;
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
        best = std::min(best, std::sqrt(ex * ex + ez * ez));
    }
    return best;
}

struct CircuitBot {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 7};
    // The corners in riding order from the flat scene's spawn, heading east.
    std::array<city_layout::Point, 4> corners{{city_layout::kCircuitCorners[2], city_layout::kCircuitCorners[3],
                                               city_layout::kCircuitCorners[0], city_layout::kCircuitCorners[1]}};
    size_t next = 0;  // the corner ahead; the street ridden ends there

    CircuitBot() {
        fd::Store& st = *store;
        fd::keys::worldCode.set(st, 1000);
        fd::keys::mopedInUse.set(st, 4);
        fd::keys::speedFigure.set(st, 56);
        fd::keys::accelerationFigure.set(st, 50);
        fd::keys::wheelieFigure.set(st, 45);
        fd::keys::gripFigure.set(st, 96);
        fd::keys::durabilityFigure.set(st, 98);
        fd::keys::rideGears.set(st, 1);
        fd::registerGameContent(rt);
        rt.loadScene(fd::city_modes::kFlatScene);
    }
    fd::Scene& scene() const { return *rt.scene(); }
    fd::TimeAttack& laps() const { return *scene().find(fd::names::kTimeAttack)->get<fd::TimeAttack>(); }

    // One frame: aim 15 m ahead along the street being ridden, brake into
    // the corners, hold the throttle on the straights.
    void frame() {
        fd::Controls& c = rt.controls();
        if (fd::Object* m = scene().find(fd::names::kPlayerMoped)) {
            const fd::Vec3 p = m->position();
            const city_layout::Point a = corners[(next + corners.size() - 1) % corners.size()], b = corners[next];
            const float sx = b.x - a.x, sz = b.z - a.z, len = std::sqrt(sx * sx + sz * sz);
            const float ux = sx / len, uz = sz / len;
            const float along = (p.x - a.x) * ux + (p.z - a.z) * uz;
            if (along > len - 6) next = (next + 1) % corners.size();
            const float aim = std::min(along + 15, len);
            const float dx = a.x + ux * aim - p.x, dz = a.z + uz * aim - p.z;
            const fd::Vec3 f = m->forward();
            const float err = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz);
            c.setTilt(std::clamp(err * 2.0f, -1.0f, 1.0f));
            const fd::RigidBody* body = m->get<fd::RigidBody>();
            const float speed = body ? body->velocity().length() : 0;
            const bool corner = len - along < 45 && speed > 9;
            if (corner) {
                c.release("throttle");
                c.press("brake");
            } else {
                c.release("brake");
                c.press("throttle");
            }
        }
        rt.frame(1.0f / 60);
    }
};

TEST(CircuitBot, RidesThreeLapsThenRacesItsGhost) {
    CircuitBot bot;
    const int limit = 60 * 420;
    int frames = 0;
    while (bot.laps().validLaps < 3 && frames < limit) {
        bot.frame();
        ++frames;
    }
    ASSERT_EQ(bot.laps().validLaps, 3) << "three laps in " << frames / 60 << " s";
    const fd::Path ghostPath = bot.laps().ghostPath;
    ASSERT_GT(ghostPath.size(), 300u) << "a lap of a minute or more is sampled ten times a second";
    const fd::Path saved = fd::loadGhostPath(*bot.store, bot.laps().track);
    EXPECT_GE(fd::keys::timeAttackBest.get(*bot.store), 40);

    EXPECT_EQ(saved.size(), ghostPath.size()) << "one record so far: the saved path is the one replayed";

    // The fourth lap against the ghost. It eases a share of the way to its
    // next sample each frame, so it trails the path and rounds off the
    // bends the bot rode; it stays on the path's line within a metre and
    // a half, and rides nearly all of it.
    float worst = 0, sum = 0, travelled = 0;
    int measured = 0;
    fd::Vec3 last{};
    while (bot.laps().validLaps < 4 && frames < limit) {
        bot.frame();
        ++frames;
        fd::Object* ghost = bot.laps().ghost();
        ASSERT_NE(ghost, nullptr);
        if (bot.laps().samples < 3) {
            last = ghost->position();
            continue;
        }
        const float d = distanceToPath(ghost->position(), ghostPath);
        worst = std::max(worst, d);
        sum += d;
        ++measured;
        travelled += fd::distance(last, ghost->position());
        last = ghost->position();
    }
    ASSERT_EQ(bot.laps().validLaps, 4);
    ASSERT_GT(measured, 0);
    float pathLength = 0;
    for (size_t i = 1; i < ghostPath.size(); ++i) pathLength += fd::distance(ghostPath[i - 1].position, ghostPath[i].position);
    EXPECT_LT(worst, 1.5f);
    EXPECT_LT(sum / measured, 0.4f);
    EXPECT_GT(travelled, 0.85f * pathLength) << "the ghost rode " << travelled << " m of a " << pathLength << " m path";
}

}  // namespace
