// The scene keeps its component lookups and the loop's lists of components
// between frames; every change of the scene's structure must show in the
// next answer and the next call, even one made by a callback in mid-pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "scene_fixture.hpp"

namespace {

using fd::Object;
using fd::Scene;

// Two empty types, so a lookup of one can be checked while components of the other come and go.
struct Mark : fd::Component {};
struct OtherMark : fd::Component {};

// Counts its calls (frame updates also into `tally`, which outlives it);
// `onUpdateDo` runs inside its frame update.
struct Counter : fd::Component {
    int updates = 0, steps = 0, starts = 0;
    // Points at a counter owned by the test. A case that removes the component may free it before
    // the frame call returns, and its own updates could not be read after that.
    int* tally = nullptr;
    std::function<void()> onUpdateDo;
    void onStart() override { ++starts; }
    void onUpdate(float) override {
        ++updates;
        if (tally) ++*tally;
        // Runs after the counting, so an update that changes the scene has already been counted
        // itself.
        if (onUpdateDo) onUpdateDo();
    }
    void onPhysicsStep() override { ++steps; }
};
// Frame updates through an intermediate base class.
struct DerivedCounter : Counter {};
// Physics steps only.
struct StepOnly : fd::Component {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

// What a walk of the whole scene answers, for comparison.
template <class T>
std::vector<T*> walk(const Scene& s) {
    std::vector<T*> out;
    s.forEachObject([&](Object& o) {
        // The return leaves only this callback; the walk goes on with the next object. Whether a
        // component is enabled plays no part here, only whether its object and all the parents are
        // active.
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* m = dynamic_cast<T*>(c.get())) out.push_back(m);
    });
    return out;
}

// The cases run in order on one scene, each starting from what the last one left. The order
// therefore matters: find skips inactive objects, so "b" has to be shown again before the third
// case can create "n" under it. At first the Marks are those of a, b1, b2, c and d; hiding b
// leaves a, c and d.
TEST(SceneLists, ComponentLookupsFollowEveryChange) {
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
    };
    const std::vector<Case> cases = {
        {"parent hidden", [](Scene& s) { s.find("b")->setActive(false); }},
        {"parent shown again", [](Scene& s) { s.findIncludingInactive("b")->setActive(true); }},
        {"new object with one", [](Scene& s) { s.create("n", s.find("b")).add<Mark>(); }},
        {"second one on an object", [](Scene& s) { s.find("a")->add<Mark>(); }},
        {"object taken away", [](Scene& s) { s.remove(s.find("b1")); s.flushRemovals(); }},
        {"component taken away", [](Scene& s) { s.removeComponent(s.find("b2")->get<Mark>()); s.flushRemovals(); }},
        {"moved first", [](Scene& s) { s.find("c")->setParent(s.find("a")); }},
        {"moved under a hidden object", [](Scene& s) {
             // The object is created active and hidden afterwards; d then loses its place in the
             // answer only through its new parent, its own flag being untouched.
             Object& h = s.create("hidden");
             h.setActive(false);
             s.find("d")->setParent(&h);
         }},
        {"another type added", [](Scene& s) { s.find("a")->add<OtherMark>(); }},
    };
    fdtest::SceneFixture fx;
    Scene& s = fx.load([](Scene& sc) {
        sc.create("a").add<Mark>();
        Object& b = sc.create("b");
        b.add<OtherMark>();
        sc.create("b1", &b).add<Mark>();
        sc.create("b2", &b).add<Mark>();
        sc.create("c").add<Mark>();
        sc.create("d").add<Mark>();
    });
    for (const Case& c : cases) {
        // Both types are asked for before the change, so that there is a kept answer which could
        // be out of date afterwards. Without these lines a lookup that missed a change might still
        // pass, having nothing kept.
        ASSERT_EQ(s.findComponents<Mark>(), walk<Mark>(s)) << "before: " << c.change;
        ASSERT_EQ(s.findComponents<OtherMark>(), walk<OtherMark>(s)) << "before: " << c.change;
        c.apply(s);
        EXPECT_EQ(s.findComponents<Mark>(), walk<Mark>(s)) << c.change;
        EXPECT_EQ(s.findComponents<OtherMark>(), walk<OtherMark>(s)) << c.change;
        const auto all = walk<Mark>(s);
        // The single lookup must agree with the front of the list, and give null where the list is
        // empty.
        EXPECT_EQ(s.findComponent<Mark>(), all.empty() ? nullptr : all.front()) << c.change;
    }
}

TEST(SceneLists, AnObjectsComponentLookupFollowsItsComponents) {
    fdtest::SceneFixture fx;
    Scene& s = fx.load([](Scene& sc) { sc.create("o").add<OtherMark>(); });
    Object& o = *s.find("o");
    // The lookup that finds nothing comes first, so a kept "none" would show up as a wrong answer
    // right after the add.
    EXPECT_EQ(o.get<Mark>(), nullptr);
    auto& first = o.add<Mark>();
    EXPECT_EQ(o.get<Mark>(), &first) << "added after a lookup that found none";
    // A lookup by the base class matches whatever the object holds, so it gives the component
    // added first, here the OtherMark.
    EXPECT_EQ(o.get<fd::Component>(), o.components().front().get());
    auto& second = o.add<Mark>();
    EXPECT_EQ(o.get<Mark>(), &first);
    s.removeComponent(&first);
    EXPECT_EQ(o.get<Mark>(), &first) << "still there until the end of the step";
    s.flushRemovals();
    // The flush does what the end of a step would do. Only now does the second Mark become the
    // first match.
    EXPECT_EQ(o.get<Mark>(), &second);
    s.removeComponent(o.get<OtherMark>());
    s.flushRemovals();
    EXPECT_EQ(o.get<OtherMark>(), nullptr);
    // The OtherMark and the first Mark are gone, so the base class lookup moves on to the only
    // component left.
    EXPECT_EQ(o.get<fd::Component>(), &second);
}

// Gives each test two Counters that have already been through two frames. Both stand at two
// updates, and the loop has had the chance to build its lists, so a later change has something to
// make out of date. The pointers belong to the scene and hold only while their objects stay in it.
struct LoopLists : ::testing::Test {
    fdtest::SceneFixture fx;
    Scene* s = nullptr;
    Counter *first = nullptr, *second = nullptr;
    void SetUp() override {
        s = &fx.load([](Scene& sc) {
            sc.create("first").add<Counter>();
            sc.create("second").add<Counter>();
        });
        first = s->find("first")->get<Counter>();
        second = s->find("second")->get<Counter>();
        fx.frames(2);
    }
};

TEST_F(LoopLists, ChangesBetweenFramesShowInTheNextFrame) {
    // Traced by updates, from 2 and 2: the third frame reaches only first (3 and 2), the fourth,
    // with first hidden, only second (3 and 3), and the fifth both of them and the late one.
    second->setEnabled(false);
    fx.frames(1);
    EXPECT_EQ(second->updates, 2);
    second->setEnabled(true);
    s->find("first")->setActive(false);
    fx.frames(1);
    EXPECT_EQ(first->updates, 3);
    EXPECT_EQ(second->updates, 3);
    s->findIncludingInactive("first")->setActive(true);
    auto& late = s->create("late").add<Counter>();
    fx.frames(1);
    EXPECT_EQ(first->updates, 4);
    EXPECT_EQ(late.starts, 1);
    EXPECT_EQ(late.updates, 1) << "started and updated in its first frame";
}

// The first object comes before the second in the hierarchy, so its update runs earlier in the
// same pass. What it changes there must already hold when the loop comes to the second, even if
// the list of components was made before the pass began.
TEST(LoopListsInAPass, ACallbackThatChangesTheSceneStopsCallsToWhatItTookAway) {
    struct Case {
        const char* change;
        std::function<void(Scene&, Counter&)> apply;
    };
    const std::vector<Case> cases = {
        {"hides it", [](Scene& s, Counter&) { s.find("second")->setActive(false); }},
        {"hides its parent", [](Scene& s, Counter&) { s.find("holder")->setActive(false); }},
        {"disables it", [](Scene&, Counter& c) { c.setEnabled(false); }},
        {"removes its object", [](Scene& s, Counter&) { s.remove(s.find("second")); }},
        {"removes it", [](Scene& s, Counter& c) { s.removeComponent(&c); }},
    };
    for (const Case& c : cases) {
        // A scene for each case, since the changes are not undone.
        fdtest::SceneFixture fx;
        Scene& s = fx.load([](Scene& sc) {
            sc.create("first").add<Counter>();
            sc.create("second", &sc.create("holder")).add<Counter>();
        });
        fx.frames(2);
        auto* first = s.find("first")->get<Counter>();
        auto* second = s.find("second")->get<Counter>();
        int secondUpdates = 0;
        // Attached after the two opening frames, so it counts only the frame in which the change
        // is made. One call too many would leave it at 1.
        second->tally = &secondUpdates;
        first->onUpdateDo = [&] {
            c.apply(s, *second);
            first->onUpdateDo = nullptr;
        };
        fx.frames(1);
        EXPECT_EQ(secondUpdates, 0) << c.change;
    }
}

TEST_F(LoopLists, OnlyTheHooksAClassHasAreCalled) {
    auto& derived = s->create("derived").add<DerivedCounter>();
    auto& steps = s->create("steps").add<StepOnly>();
    s->create("plain").add<Mark>();
    fx.frames(3);  // 3 frames of 1/60 s: 2 or 3 steps of 0.02 s
    // The update is overridden in Counter, not in DerivedCounter itself, so this holds only if
    // inherited hooks count as the class's own.
    EXPECT_EQ(derived.updates, 3);
    // Time left over from the two frames of SetUp decides between 2 and 3 steps. The two counts
    // are therefore compared with each other, and only the lower bound is fixed.
    EXPECT_EQ(derived.steps, steps.steps);
    EXPECT_GE(steps.steps, 2);
}

TEST_F(LoopLists, WaitingComponentsStartWhenTheirObjectIsShown) {
    Object& hidden = s->create("hidden");
    hidden.setActive(false);
    auto& waiting = s->create("waiting", &hidden).add<Counter>();
    // This one waits below a different hidden parent, so showing "hidden" must not start it. It
    // starts only once it is moved under a parent that is active.
    Object& shelf = s->create("shelf");
    shelf.setActive(false);
    Object& other = s->create("other", &shelf);
    auto& moved = other.add<Counter>();
    fx.frames(3);
    EXPECT_EQ(waiting.starts, 0);
    // Added after frames have already passed over the hidden branch, so the components waiting to
    // start must take in late ones too.
    auto& added = s->create("added", &hidden).add<Counter>();
    fx.frames(2);
    EXPECT_EQ(added.starts, 0);
    hidden.setActive(true);
    fx.frames(1);
    EXPECT_EQ(waiting.starts, 1);
    EXPECT_EQ(added.starts, 1);
    EXPECT_EQ(moved.starts, 0);
    other.setParent(&hidden);
    fx.frames(1);
    EXPECT_EQ(moved.starts, 1);
    // The frame that starts it also updates it, once.
    EXPECT_EQ(moved.updates, 1);
}

// The first object of a name in hierarchy order, walked anew: what a kept
// answer of find must equal after any change.
Object* walkFind(Scene& sc, const std::string& name, bool activeOnly) {
    Object* found = nullptr;
    sc.forEachObject([&](Object& o) {
        // The walk can't be stopped from here, so matches after the first are passed over by the
        // test of found.
        if (!found && o.name() == name && (!activeOnly || o.activeInHierarchy())) found = &o;
    });
    return found;
}

// Name lookups are kept between changes of the structure: after each kind
// of change (names, active flags, parents, sibling order, new and removed
// objects) find and findIncludingInactive answer as a fresh walk would.
TEST(KeptNameLookups, EveryChangeOfTheStructureShowsInTheNextAnswer) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    // Looks objects up by tag, since the changes alter names and may hide objects. Each tag is
    // given to one object only, and inactive ones are found as well, so a case can reach its
    // object whatever its state.
    auto named = [](Scene& sc, const char* tag) {
        Object* hit = nullptr;
        sc.forEachObject([&](Object& o) {
            if (o.tag() == tag) hit = &o;
        });
        return hit;
    };
    // In hierarchy order the objects named "x" are deep, sibling and second root. Renaming deep to
    // "other" makes sibling the answer for "x"; naming the branch "x" puts it ahead of deep, since
    // a parent comes before its children.
    const Change changes[] = {
        {"the first is renamed", [&](Scene& sc) { named(sc, "deep")->setName("other"); }},
        {"an earlier one takes the name", [&](Scene& sc) { named(sc, "branch")->setName("x"); }},
        {"the branch is hidden", [&](Scene& sc) { named(sc, "branch")->setActive(false); }},
        {"the first is hidden", [&](Scene& sc) { named(sc, "deep")->setActive(false); }},
        {"the last root moves first", [&](Scene& sc) { named(sc, "second root")->setFirstSibling(); }},
        {"the first moves last among its siblings", [&](Scene& sc) { named(sc, "deep")->setLastSibling(); }},
        {"a later one moves under the first root",
         [&](Scene& sc) {
             Object* o = named(sc, "second root");
             o->setParent(named(sc, "root"));
             o->setFirstSibling();
         }},
        {"a new one comes before", [&](Scene& sc) { sc.create("x", named(sc, "root")).setFirstSibling(); }},
        {"the first goes", [&](Scene& sc) { sc.remove(named(sc, "branch")); }},
        {"nothing changes", [&](Scene&) {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        fdtest::SceneFixture fx;
        Scene& sc = fx.load([](Scene& b) {
            Object& root = b.create("root");
            root.setTag("root");
            Object& branch = b.create("branch", &root);
            branch.setTag("branch");
            b.create("x", &branch).setTag("deep");
            b.create("x", &branch).setTag("sibling");
            b.create("plain", &root).setTag("plain");
            b.create("x").setTag("second root");
        });
        // Asked before the change (kept), then after it, then once a frame
        // has ended (the removal done).
        for (const char* name : {"x", "other", "missing"}) {
            // Neither "other" nor "missing" has a match yet, so a kept miss is put to the test as
            // well: the first case turns "other" from null into deep.
            sc.find(name);
            sc.findIncludingInactive(name);
        }
        c.apply(sc);
        for (int round = 0; round < 2; ++round) {
            for (const char* name : {"x", "other", "missing"}) {
                EXPECT_EQ(sc.find(name), walkFind(sc, name, true)) << name << ", round " << round;
                EXPECT_EQ(sc.findIncludingInactive(name), walkFind(sc, name, false)) << name << ", round " << round;
            }
            fx.frames(1);
        }
    }
}

}  // namespace
