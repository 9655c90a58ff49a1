// A bot that rides the time attack circuit on the flat city scene: a small
// steering controller tilts the moped along the street it is on and holds
// the throttle, braking into the corners; it drives only through the
// runtime's controls. Every control it changes is also written down as a
// line of a headless runner script at the frame it happened, so the same
// ride can be run again by the game binary.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/city_modes.hpp"
#include "content/game_content.hpp"
#include "content/tracks/city_layout.hpp"
#include "engine/controls.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/time_attack.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fdtest {

// The store settings of the bot's ride, as the runner's --set takes them:
// the city world code (the moped spawns and rides free), moped 4 with the
// figures the garage saves for it, the automatic gearbox.
struct RideSetting {
    const fd::IntKey* key;
    int value;
};
inline const std::array<RideSetting, 8> kCircuitRide{{{&fd::keys::worldCode, 1000},
                                                     {&fd::keys::mopedInUse, 4},
                                                     {&fd::keys::speedFigure, 56},
                                                     {&fd::keys::accelerationFigure, 50},
                                                     {&fd::keys::wheelieFigure, 45},
                                                     {&fd::keys::gripFigure, 96},
                                                     {&fd::keys::durabilityFigure, 98},
                                                     {&fd::keys::rideGears, 1}}};
inline constexpr uint64_t kCircuitSeed = 7;

struct CircuitBot {
    std::unique_ptr<fd::Store> store;
    fd::Runtime rt;
    // The corners in riding order from the flat scene's spawn, heading east.
    std::array<city_layout::Point, 4> corners{{city_layout::kCircuitCorners[2], city_layout::kCircuitCorners[3],
                                               city_layout::kCircuitCorners[0], city_layout::kCircuitCorners[1]}};
    size_t next = 0;          // the corner ahead; the street ridden ends there
    float topSpeed = 1000;    // m/s the bot keeps under by letting the throttle go
    long long frameCount = 0;
    std::string script;       // the ride as runner commands
    float tilt = 0;
    bool throttle = false, brake = false;

    explicit CircuitBot(std::unique_ptr<fd::Store> own = fd::Store::memory())
        : store(std::move(own)), rt(*store, kCircuitSeed) {
        for (const RideSetting& r : kCircuitRide) r.key->set(*store, r.value);
        fd::registerGameContent(rt);
        rt.loadScene(fd::city_modes::kFlatScene);
    }
    fd::Scene& scene() const { return *rt.scene(); }
    fd::TimeAttack& laps() const { return *scene().find(fd::names::kTimeAttack)->get<fd::TimeAttack>(); }
    // The runner's command line for the ride, after "--store S --script F".
    static std::vector<std::string> runnerArguments() {
        std::vector<std::string> a{"--seed", std::to_string(kCircuitSeed), "--scene",
                                   std::to_string(fd::city_modes::kFlatScene)};
        for (const RideSetting& r : kCircuitRide) {
            a.push_back("--set");
            a.push_back(std::string(r.key->name) + "=i:" + std::to_string(r.value));
        }
        return a;
    }

    void command(const std::string& what) {
        char at[32];
        std::snprintf(at, sizeof at, "%.10f ", static_cast<double>(frameCount) / 60.0);
        script += at + what + "\n";
    }
    void setTilt(float wanted) {
        // Steps of 0.05, as the script writes them.
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", std::round(std::clamp(wanted, -1.0f, 1.0f) * 20) / 20);
        const float t = static_cast<float>(std::strtod(text, nullptr));
        if (t == tilt) return;
        tilt = t;
        rt.controls().setTilt(t);
        command(std::string("tilt ") + text);
    }
    void setPedal(const char* control, bool& state, bool on) {
        if (on == state) return;
        state = on;
        if (on) rt.controls().press(control);
        else rt.controls().release(control);
        command(std::string(on ? "hold " : "release ") + control);
    }

    // One frame: aim 15 m ahead along the street being ridden, brake into
    // the corners, hold the throttle on the straights below the top speed.
    void frame() {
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
            setTilt(err * 2.0f);
            const fd::RigidBody* body = m->get<fd::RigidBody>();
            const float speed = body ? body->velocity().length() : 0;
            const bool corner = len - along < 45 && speed > 9;
            setPedal("brake", brake, corner);
            setPedal("throttle", throttle, !corner && speed < topSpeed);
        }
        rt.frame(1.0f / 60);
        ++frameCount;
    }
    // Rides until `valid` laps have ended or `seconds` have gone by.
    void rideUntilLaps(int valid, float seconds) {
        const long long limit = frameCount + static_cast<long long>(seconds * 60);
        while (laps().validLaps < valid && frameCount < limit) frame();
    }
};

}  // namespace fdtest
