// A part turned through KeptTurn holds, after any run of turns, the very
// rotation (bit for bit) that setting the angles straight on would give it,
// and so do the world poses of its children.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "ride/kept_turn.hpp"

namespace {

bool sameBits(const fd::Quat& a, const fd::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(const fd::Vec3& a, const fd::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One part with a child on a moving parent, turned through a KeptTurn, and
// its twin turned by setLocalEuler every time.
struct Twins {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    fd::Object* kept = nullptr;
    fd::Object* plain = nullptr;
    fd::KeptTurn turn;

    Twins() {
        rt.registerScene(0, "t", [this](fd::Scene& s) {
            for (fd::Object** part : {&kept, &plain}) {
                fd::Object& root = s.create("root");
                root.setPosition({1, 2, 3});
                *part = &s.create("part", &root);
                (*part)->setLocalPosition({0.5f, 0, -0.25f});
                s.create("child", *part).setLocalPosition({0, 0.3f, 0.9f});
            }
        });
        rt.loadScene(0);
    }
    void both(const std::function<void(fd::Object&)>& f) {
        f(*kept);
        f(*plain);
    }
    void setAngles(const fd::Vec3& a) {
        turn.setLocalEuler(*kept, a);
        plain->setLocalEuler(a);
    }
    bool alike() const {
        return sameBits(kept->localRotation(), plain->localRotation()) &&
               sameBits(kept->child(0)->position(), plain->child(0)->position()) &&
               sameBits(kept->child(0)->rotation(), plain->child(0)->rotation());
    }
};

struct Step {
    enum Kind { Angles, TurnedElsewhere, ParentMoved, Forget } kind;
    fd::Vec3 angles{};
};

struct TurnCase {
    const char* name;
    std::vector<Step> steps;
};

TEST(KeptTurn, EveryRunOfTurnsGivesWhatSettingTheAnglesGives) {
    using S = Step;
    const TurnCase cases[] = {
        {"the same angles again", {{S::Angles, {30, 0, 0}}, {S::Angles, {30, 0, 0}}, {S::Angles, {30, 0, 0}}}},
        {"new angles", {{S::Angles, {30, 0, 0}}, {S::Angles, {31, 0, 0}}, {S::Angles, {0, 0, -12.5f}}}},
        {"turned by something else between", {{S::Angles, {30, 0, 0}}, {S::TurnedElsewhere}, {S::Angles, {30, 0, 0}}}},
        {"minus zero after zero", {{S::Angles, {0, 0, 0}}, {S::Angles, {-0.0f, 0, 0}}, {S::Angles, {0, 0, -0.0f}}}},
        {"the parent moved between", {{S::Angles, {10, 20, 30}}, {S::ParentMoved}, {S::Angles, {10, 20, 30}}}},
        {"forgotten", {{S::Angles, {45, 0, 0}}, {S::Forget}, {S::TurnedElsewhere}, {S::Angles, {45, 0, 0}}}},
        {"angles that make no rotation", {{S::Angles, {5, 0, 0}}, {S::Angles, {NAN, 0, 0}}, {S::Angles, {NAN, 0, 0}}}},
    };
    for (const TurnCase& c : cases) {
        Twins t;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            switch (st.kind) {
                case S::Angles: t.setAngles(st.angles); break;
                case S::TurnedElsewhere: t.both([](fd::Object& o) { o.setLocalRotation(fd::Quat::euler(0, 90, 0)); }); break;
                case S::ParentMoved: t.both([](fd::Object& o) { o.parent()->setEuler({0, 33, 0}); }); break;
                case S::Forget: t.turn.forget(); break;
            }
            EXPECT_TRUE(t.alike()) << c.name << ", after step " << i;
        }
    }
}

// What the rotation was set from is told apart bit for bit: a turn kept
// for 0 is not the one for -0, and one kept for a part is not held by a
// part turned elsewhere.
TEST(KeptTurn, HoldsOnlyTheRotationTheSameAnglesGave) {
    Twins t;
    EXPECT_FALSE(t.turn.holds(*t.kept, {0, 0, 0})) << "nothing kept yet";
    t.turn.setLocalEuler(*t.kept, {0, 0, 0});
    EXPECT_TRUE(t.turn.holds(*t.kept, {0, 0, 0}));
    EXPECT_FALSE(t.turn.holds(*t.kept, {-0.0f, 0, 0}));
    t.kept->setLocalRotation(fd::Quat::euler(0, 1, 0));
    EXPECT_FALSE(t.turn.holds(*t.kept, {0, 0, 0}));
}

}  // namespace
