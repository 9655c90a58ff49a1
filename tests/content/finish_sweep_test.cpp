// Every drag race distance at every speed the game's fastest moped reaches
// with its nitro: each ride's finish counts (the race takes the finish, the
// result times are shown and the distance's record is written), and the
// finish box holds the path a fast moped's centre of mass takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/game_content.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/drag_race.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

struct Sweep {
    int worldCode;
    int speedFigure;
};

std::string caseName(const Sweep& s) { return "world " + std::to_string(s.worldCode) + ", speed figure " + std::to_string(s.speedFigure); }

// The fastest moped in a drag race of world code w with the garage's
// figures but the speed figure given, a level 4 nitro fitted and no record
// of the distance yet; the ride scene loaded.
struct FastRace {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    fd::FloatKey record;

    FastRace(int w, int speedFigure) : record(fd::distanceClass(w).record()) {
        fd::keys::firstGarageDone.set(*store, 1);
        fd::keys::mopedInUse.set(*store, 31);
        for (int s = 0; s < fd::kPartSlots; ++s) fd::keys::partCondition(s).set(*store, 100);
        fd::registerGameContent(rt);
        rt.loadScene(fd::scenes::kGarage);
        rt.frame(1.0f / 60);
        record.set(*store, 666);
        fd::keys::speedFigure.set(*store, speedFigure);
        fd::keys::partInUse(fd::kNitroSlot).set(*store, 4);
        fd::keys::worldCode.set(*store, w);
        rt.loadScene(fd::scenes::kRide);
    }
};

// A moped that crosses the line within one physics step is found by the
// path of its centre of mass, so the finish box must hold that path: the
// moped's centre of mass rides low, under the road's surface.
TEST(FinishLine, BoxHoldsTheMopedsCentreOfMassPath) {
    for (int w : {1, 51, 301}) {
        FastRace race(w, 260);
        for (int f = 0; f < 120; ++f) race.rt.frame(1.0f / 60);
        fd::Object* m = race.rt.scene()->find(fd::names::kPlayerMoped);
        fd::Object* line = race.rt.scene()->find("maali");
        ASSERT_NE(m, nullptr);
        ASSERT_NE(line, nullptr);
        auto* box = line->get<fd::BoxCollider>();
        auto* body = m->get<fd::RigidBody>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(body, nullptr);
        const fd::Vec3 c = body->worldCentreOfMass();
        const float mid = line->position().y + box->center().y;
        const float half = box->size().y / 2;
        EXPECT_GT(c.y, mid - half + 1) << "world " << w << ": the centre of mass runs under the finish box";
        EXPECT_LT(c.y, mid + half - 1) << "world " << w;
        EXPECT_LT(std::fabs(c.z - (line->position().z + box->center().z)), box->size().z / 2 - 1) << "world " << w;
    }
}

class FinishAtSpeed : public ::testing::TestWithParam<Sweep> {};

TEST_P(FinishAtSpeed, RideFinishCountsWithResultAndRecord) {
    const Sweep sw = GetParam();
    FastRace fast(sw.worldCode, sw.speedFigure);
    fd::Runtime& rt = fast.rt;
    const fd::FloatKey record = fast.record;
    fd::Store& storeRef = *fast.store;
    fd::Controls& c = rt.controls();
    float fastest = 0;
    int greenFrame = -1;
    fd::DragRace* race = nullptr;
    for (int f = 0; f < 60 * 100; ++f) {
        fd::Object* m = rt.scene()->find(fd::names::kPlayerMoped);
        fd::Object* g = rt.scene()->find(fd::names::kRace);
        fd::BikeControl* b = m ? m->get<fd::BikeControl>() : nullptr;
        race = g ? g->get<fd::DragRace>() : nullptr;
        if (b && race) {
            if (race->playerFinished) break;
            const fd::BikeState& s = b->state();
            fastest = std::max(fastest, s.speed);
            // The clutch in and the engine held near 4000 rpm until green,
            // then out with the throttle open, the nitro fired at once and
            // a change up at every 3000 rpm.
            if (s.started == 0) {
                if (race->clock > -2) c.press("clutch");
                s.motorRPM < 3940 ? c.press("throttle") : c.release("throttle");
            } else {
                if (greenFrame < 0) greenFrame = f;
                c.release("clutch");
                c.press("throttle");
                (f == greenFrame + 6) ? c.press("nitro") : c.release("nitro");
                const bool due = f > greenFrame + 6 && s.motorRPM >= 3000 && f % 2 == 0;
                due ? c.press("up") : c.release("up");
            }
        }
        rt.frame(1.0f / 60);
    }
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->playerFinished, 1) << caseName(sw) << ": no finish, fastest " << fastest;
    EXPECT_LT(record.get(storeRef), 666.0f) << caseName(sw) << ": no record written";
    fd::Object* shown = rt.scene()->find("mytime1");
    ASSERT_NE(shown, nullptr);
    auto* text = shown->get<fd::UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text.empty()) << caseName(sw) << ": no result time shown";
}

// The eighth, the quarter and the mile, from a slow speed figure to the
// fastest moped's own (260, 280 with the nitro burning) and past it; the
// short strips up to 400.
INSTANTIATE_TEST_SUITE_P(Distances, FinishAtSpeed,
                         ::testing::Values(Sweep{1, 100}, Sweep{1, 200}, Sweep{1, 260}, Sweep{1, 300}, Sweep{1, 400},
                                           Sweep{51, 100}, Sweep{51, 200}, Sweep{51, 260}, Sweep{51, 300},
                                           Sweep{51, 400}, Sweep{301, 120}, Sweep{301, 200}, Sweep{301, 260},
                                           Sweep{301, 300}),
                         [](const auto& info) {
                             return "World" + std::to_string(info.param.worldCode) + "Speed" +
                                    std::to_string(info.param.speedFigure);
                         });

}  // namespace
