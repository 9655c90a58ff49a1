// A bot (tests/modes/circuit_bot.hpp) rides the time attack circuit on the
// flat city scene through the runtime's controls. After three laps it races
// its own ghost, which must keep to the path it saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "modes/ghost_path.hpp"
#include "modes/time_attack.hpp"
#include "state/save_keys.hpp"
#include "tests/modes/circuit_bot.hpp"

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

TEST(CircuitBotRide, RidesThreeLapsThenRacesItsGhost) {
    fdtest::CircuitBot bot;
    // The checkpoints counted when each lap ended: the first lap from the
    // spawn starts with one counted, and every lap passes all three.
    std::vector<int> counted;
    while (bot.laps().validLaps < 3 && bot.frameCount < 300 * 60) {
        const int before = bot.laps().checkpoint, laps = bot.laps().validLaps;
        bot.frame();
        if (bot.laps().validLaps != laps) counted.push_back(before);
    }
    ASSERT_EQ(bot.laps().validLaps, 3) << "three laps in " << bot.frameCount / 60 << " s";
    EXPECT_EQ(counted, (std::vector<int>{4, 3, 3}));
    const fd::Path ghostPath = bot.laps().ghostPath;
    ASSERT_GT(ghostPath.size(), 300u) << "a lap of a minute or more is sampled ten times a second";
    const fd::Path saved = fd::loadGhostPath(*bot.store, bot.laps().track);
    EXPECT_GE(fd::keys::timeAttackBest.get(*bot.store), 40);

    EXPECT_EQ(saved.size(), ghostPath.size()) << "one record so far: the saved path is the one replayed";

    // The fourth lap against the ghost. It eases a share of the way to its
    // next sample each frame, so it trails the path and rounds off the
    // bends the bot rode, and the spherical ease about the world's origin
    // bows it a little off even a straight line. It stays within half a
    // metre of the path in the middle of the circuit's sides, within a
    // metre and a half through the corners, and rides nearly all of it.
    float worst = 0, sum = 0, travelled = 0, straightWorst = 0;
    int measured = 0;
    fd::Vec3 last{};
    const long long limit = bot.frameCount + 100 * 60;
    while (bot.laps().validLaps < 4 && bot.frameCount < limit) {
        bot.frame();
        fd::Object* ghost = bot.laps().ghost();
        ASSERT_NE(ghost, nullptr);
        if (bot.laps().samples < 3) {
            last = ghost->position();
            continue;
        }
        const float d = distanceToPath(ghost->position(), ghostPath);
        worst = std::max(worst, d);
        float far = 1e9f;  // from the nearest corner
        for (const auto& c : city_layout::kCircuitCorners)
            far = std::min(far, std::hypot(ghost->position().x - c.x, ghost->position().z - c.z));
        if (far > 100) straightWorst = std::max(straightWorst, d);
        sum += d;
        ++measured;
        travelled += fd::distance(last, ghost->position());
        last = ghost->position();
    }
    ASSERT_EQ(bot.laps().validLaps, 4);
    ASSERT_GT(measured, 0);
    float pathLength = 0;
    for (size_t i = 1; i < ghostPath.size(); ++i) pathLength += fd::distance(ghostPath[i - 1].position, ghostPath[i].position);
    EXPECT_LT(straightWorst, 0.5f) << "the middle of the circuit's sides";
    EXPECT_LT(worst, 1.5f);
    EXPECT_LT(sum / measured, 0.4f);
    EXPECT_GT(travelled, 0.85f * pathLength) << "the ghost rode " << travelled << " m of a " << pathLength << " m path";
}

}  // namespace
