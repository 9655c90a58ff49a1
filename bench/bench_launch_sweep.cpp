// The launch and shift sweep: whole drag races, headless and in-process, of
// a scripted rider who launches one way and changes up at one engine speed,
// for three mopeds and two distances. Prints one table per moped and
// distance: launch style down, shift point across, race time (s) in each
// cell; under each table the largest overshoot of a gear's speed limit after
// a change up, the best time against the median of the clutch launches, and
// the throttle-only start against the best clutch launch.
//
//   build-bench/bench_launch_sweep [--mass-scale F] [--mass KG] [--drag D]
//   build-bench/bench_launch_sweep --race LAUNCH SHIFT [--moped N] [--world W] [--trace]
//
// --mass sets and --mass-scale multiplies the moped body's mass, --drag sets
// its linear drag, after the spawn: other scene data tried without a
// rebuild. --race runs one race (moped 1 and world code 1 unless told),
// the launch and shift point named as in the tables, and prints its time;
// --trace adds a line every three frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/drag_race.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "race_player.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace {

// How the rider leaves the line.
struct Launch {
    const char* name;
    float clutchRPM;     // engine speed held on the clutch until green; 0: no clutch
    float throttleFrom;  // game seconds after the load the throttle goes on (throttle-only)
    bool nitro = false;  // a level 4 nitro fitted and fired just after the launch
};

const Launch kLaunches[] = {
    {"clutch 3200", 3200, 0},
    {"clutch 4000", 4000, 0},
    {"clutch 4800", 4800, 0},
    {"clutch 5600 (over)", 5650, 0},
    {"throttle only", 0, 2},
    {"clutch 4000, nitro", 4000, 0, true},
};

// When the rider changes up: at an engine speed, or at the gear's limit.
struct ShiftPoint {
    const char* name;
    float rpm;  // 0: at 95 % of the gear's speed limit
};

const ShiftPoint kShifts[] = {{"2500", 2500}, {"3000", 3000}, {"3500", 3500}, {"4000", 4000}, {"4500", 4500},
                              {"5000", 5000}, {"5600", 5600}, {"limit", 0}};

struct Moped {
    int number;
    const char* name;
};
const Moped kMopeds[] = {{1, "moped 1 (starting scooter, 4 gears)"},
                         {12, "moped 12 (sport, 6 gears)"},
                         {31, "moped 31 (dragster, 7 gears)"}};

struct Course {
    int worldCode;
    const char* name;
};
const Course kCourses[] = {{1, "1/8 mile"}, {51, "1/4 mile"}};

struct Options {
    float massScale = 1;
    float mass = 0;   // 0: as built (times massScale)
    float drag = -1;  // below 0: as built
    std::string raceLaunch, raceShift;  // one race instead of the tables
};

struct Outcome {
    float time = 0;        // race time at the finish, 0 if none within the minute
    float reaction = 0;
    float overshoot = 0;   // largest speed / limit - 1 after a change up (0 if never over)
    float finishSpeed = 0;
};

class Rider {
public:
    Rider(int mopo, const Options& o) : opt_(o) {
        fdbench::setUpRacePlayer(*store_, rt_);
        fd::keys::mopedInUse.set(*store_, mopo);
        fd::keys::partInUse(fd::kNitroSlot).set(*store_, 0);
        // The garage stand-in works the ride figures out.
        rt_.loadScene(0);
        rt_.frame(1.0f / 60);
    }

    Outcome race(int worldCode, const Launch& launch, const ShiftPoint& shift, bool trace) {
        fd::keys::worldCode.set(*store_, worldCode);
        for (int n = 0; n < fd::kPartSlots; ++n) fd::keys::partCondition(n).set(*store_, 100);
        fd::keys::partInUse(fd::kNitroSlot).set(*store_, launch.nitro ? 4 : 0);
        rt_.loadScene(1);
        fd::Controls& c = rt_.controls();
        Outcome out;
        bool tuned = false, clutchHeld = false, throttleHeld = false, upHeld = false, nitroHeld = false;
        int lastGear = 1;
        float shiftedAt = -100, greenAt = -1;
        bool watching = false;  // for three seconds after a change up
        auto hold = [&](const char* control, bool& held, bool on) {
            if (held == on) return;
            held = on;
            on ? c.press(control) : c.release(control);
        };
        for (int f = 0; f < 60 * 90; ++f) {
            const float now = static_cast<float>(f) / 60;
            fd::Scene* sc = rt_.scene();
            fd::Object* m = sc->find(fd::names::kPlayerMoped);
            fd::Object* g = sc->find(fd::names::kRace);
            fd::BikeControl* b = m ? m->get<fd::BikeControl>() : nullptr;
            fd::DragRace* r = g ? g->get<fd::DragRace>() : nullptr;
            if (b && !tuned) {
                tuned = true;
                if (auto* body = m->get<fd::RigidBody>()) {
                    body->setMass((opt_.mass > 0 ? opt_.mass : body->mass()) * opt_.massScale);
                    if (opt_.drag >= 0) body->setDrag(opt_.drag);
                }
            }
            if (b && r) {
                const fd::BikeState& s = b->state();
                const bool green = s.started == 1;
                if (green && greenAt < 0) greenAt = now;
                if (r->playerFinished) {
                    out.time = r->playerTime;
                    out.reaction = r->reaction;
                    out.finishSpeed = r->playerSpeed;
                    break;
                }
                if (launch.clutchRPM > 0) {
                    if (!green) {
                        // The clutch in once the first lamp is near, the
                        // throttle tapped to hold the engine speed.
                        if (r->clock > -2) {
                            hold("clutch", clutchHeld, true);
                            hold("throttle", throttleHeld, s.motorRPM < launch.clutchRPM - 60);
                        }
                    } else {
                        hold("clutch", clutchHeld, false);
                        hold("throttle", throttleHeld, true);
                        hold("nitro", nitroHeld, launch.nitro && now - greenAt > 0.1f && now - greenAt < 0.2f);
                    }
                } else {
                    hold("throttle", throttleHeld, now >= launch.throttleFrom);
                }
                // Changing up.
                const int top = static_cast<int>(b->setting().gears.size()) - 1;
                const float limit = b->setting().LimitForwardSpeed;
                if (upHeld) {
                    hold("up", upHeld, false);
                } else if (green && now - greenAt > 0.1f && s.currentGear >= 1 && s.currentGear < top &&
                           now - shiftedAt > 0.55f) {
                    // Not in the launch's own moment, and not inside the
                    // gearbox's half second after the last change.
                    const bool due = shift.rpm > 0 ? s.motorRPM >= shift.rpm : s.speed >= 0.95f * limit;
                    if (due) {
                        hold("up", upHeld, true);
                        shiftedAt = now;
                    }
                }
                if (s.currentGear != lastGear) {
                    if (s.currentGear > lastGear) watching = true;
                    lastGear = s.currentGear;
                }
                if (watching && limit > 0) {
                    out.overshoot = std::max(out.overshoot, s.speed / limit - 1);
                    if (now - shiftedAt > 3) watching = false;
                }
                if (trace && f % 3 == 0)
                    std::printf("t %6.2f clock %6.2f gear %d rpm %5.0f speed %6.2f limit %5.1f wheelie %5.1f spin %d x %7.1f\n",
                                now, r->clock, s.currentGear, s.motorRPM, s.speed, limit, s.wheelie, s.spinning,
                                m->position().x);
            }
            rt_.frame(1.0f / 60);
        }
        hold("throttle", throttleHeld, false);
        hold("clutch", clutchHeld, false);
        hold("up", upHeld, false);
        hold("nitro", nitroHeld, false);
        return out;
    }

private:
    Options opt_;
    std::unique_ptr<fd::Store> store_ = fd::Store::memory();
    fd::Runtime rt_{*store_, 1};
};

float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void table(const Moped& moped, const Course& course, const Options& opt) {
    Rider rider(moped.number, opt);
    std::printf("\n%s, %s\n\n| launch |", moped.name, course.name);
    for (const ShiftPoint& s : kShifts) std::printf(" %s |", s.name);
    std::printf("\n|---|");
    for (size_t i = 0; i < std::size(kShifts); ++i) std::printf("---|");
    std::printf("\n");
    std::vector<float> clutchTimes;
    float bestClutch = 1e9f, bestThrottle = 1e9f, worstOvershoot = 0;
    for (const Launch& l : kLaunches) {
        std::printf("| %s |", l.name);
        for (const ShiftPoint& s : kShifts) {
            const Outcome o = rider.race(course.worldCode, l, s, false);
            // The nitro's own 20 over the limit is no shift kick.
            if (!l.nitro) worstOvershoot = std::max(worstOvershoot, o.overshoot);
            if (o.time <= 0) {
                std::printf(" - |");
                continue;
            }
            std::printf(" %.2f |", o.time);
            const bool inBand = l.clutchRPM > 3000 && l.clutchRPM < 5000 && !l.nitro;
            if (inBand) {
                clutchTimes.push_back(o.time);
                bestClutch = std::min(bestClutch, o.time);
            }
            if (l.clutchRPM == 0) bestThrottle = std::min(bestThrottle, o.time);
        }
        std::printf("\n");
    }
    const float med = median(clutchTimes);
    std::printf("\nclutch launches in the band: best %.2f s, median %.2f s (best %.2f s ahead); "
                "best throttle-only start %.2f s (%+.2f s against the best clutch launch); "
                "largest overshoot of a gear's limit after a change up (no nitro) %.0f %%\n",
                bestClutch, med, med - bestClutch, bestThrottle, bestThrottle - bestClutch, worstOvershoot * 100);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    int moped = kMopeds[0].number, world = kCourses[0].worldCode;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--mass-scale" && more) {
            opt.massScale = std::strtof(argv[++i], nullptr);
        } else if (a == "--mass" && more) {
            opt.mass = std::strtof(argv[++i], nullptr);
        } else if (a == "--drag" && more) {
            opt.drag = std::strtof(argv[++i], nullptr);
        } else if (a == "--moped" && more) {
            moped = std::atoi(argv[++i]);
        } else if (a == "--world" && more) {
            world = std::atoi(argv[++i]);
        } else if (a == "--race" && i + 2 < argc) {
            opt.raceLaunch = argv[++i];
            opt.raceShift = argv[++i];
        } else if (a == "--trace") {
            trace = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--mass-scale F] [--mass KG] [--drag D] "
                         "[--race LAUNCH SHIFT [--moped N] [--world W] [--trace]]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!opt.raceLaunch.empty()) {
        const Launch* l = nullptr;
        for (const Launch& x : kLaunches)
            if (opt.raceLaunch == x.name) l = &x;
        const ShiftPoint* s = nullptr;
        for (const ShiftPoint& x : kShifts)
            if (opt.raceShift == x.name) s = &x;
        if (!l || !s) {
            std::fprintf(stderr, "unknown launch or shift point (names as in the table)\n");
            return 2;
        }
        Rider rider(moped, opt);
        const Outcome o = rider.race(world, *l, *s, trace);
        std::printf("time %.3f reaction %.3f finish speed %.1f overshoot %.0f %%\n", o.time, o.reaction, o.finishSpeed,
                    o.overshoot * 100);
        return 0;
    }
    for (const Moped& m : kMopeds)
        for (const Course& c : kCourses) table(m, c, opt);
    return 0;
}
