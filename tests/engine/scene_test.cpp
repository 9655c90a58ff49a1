/*
 * Follows a scene through the callbacks it makes. Build functions fill the scene with Recorder
 * components, the fixture runs frames, and the tests compare or search the shared log that the
 * callbacks write to. The log is reached through a global pointer that is set before each test and
 * cleared after it. Other tests leave the log aside and look at lookups, sibling order, transforms
 * and the moment a load takes effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "scene_fixture.hpp"

using fdtest::SceneFixture;

namespace {

// Null outside a running test, and note then drops its line. What a scene calls while the fixture
// is destroyed, after TearDown, is therefore not logged.
std::vector<std::string>* gLog = nullptr;

void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Writes every callback it receives into the log.
class Recorder : public fd::Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void onCreated() override { note(id_ + ".created"); }
    void onStart() override { note(id_ + ".start"); }
    void onUpdate(float) override { note(id_ + ".update"); }
    void onPhysicsStep() override { note(id_ + ".step"); }
    void onRemoved() override { note(id_ + ".removed"); }
    void onEnabled() override { note(id_ + ".enabled"); }
    void onDisabled() override { note(id_ + ".disabled"); }
    // Maps the operation's name to a member function. "ping" is the only one known here; for
    // another name the answer is false, which sendMessage passes on when no component takes the
    // message.
    bool invoke(std::string_view op) override { return fd::dispatchOperation(*this, op, {{"ping", &Recorder::ping}}); }
    void ping() { note(id_ + ".ping"); }

private:
    std::string id_;
};

// A service that logs when the loop simulates and delivers contacts.
class LoggingSystem : public fd::SceneSystem {
public:
    explicit LoggingSystem(fd::Scene&) {}
    void simulate(float) override { note("sim"); }
    void deliverContacts() override { note("contacts"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
    // Declared after the log, so it is destroyed first and the strings outlive the scene.
    SceneFixture fx;
};

}  // namespace

TEST_F(SceneTest, LoopOrderOfOneFrame) {
    fx.load([](fd::Scene& s) {
        s.create("a").add<Recorder>("a");
        s.system<LoggingSystem>();
    });
    // A delay of zero doesn't mean at once: the operation waits for the next frame, and the log
    // still holds nothing but the creation.
    fx.rt.scene()->invoke(*fx.rt.scene()->find("a"), "ping", 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.created"}));
    log.clear();
    // 0.02 s exactly: one physics step.
    fx.rt.frame(0.02f);
    // The start comes before the first step, the step callback before the simulation, contacts
    // after it, then the update, and last the operation that was waiting.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.step", "sim", "contacts", "a.update", "a.ping"}));
}

TEST_F(SceneTest, PhysicsStepsFollowScaledTime) {
    fx.load([](fd::Scene& s) { s.create("a").add<Recorder>("a"); });
    auto steps = [&] { return std::count(log.begin(), log.end(), std::string("a.step")); };
    // Sixty frames of 1/60 s make 1 s, and 1 / 0.02 gives 50 steps. At half scale the same frames
    // make 0.5 s and 25 steps; at scale zero the steps stop while the updates go on, 60 of them.
    fx.frames(60);  // one second at 1/60
    EXPECT_EQ(steps(), 50);
    log.clear();
    fx.rt.time().timeScale = 0;
    fx.frames(60);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("a.update")), 60);
    log.clear();
    fx.rt.time().timeScale = 0.5f;
    fx.frames(60);
    EXPECT_EQ(steps(), 25);
}

TEST_F(SceneTest, FindByNameTakesTheFirstInHierarchyOrder) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& a = sc.create("root1");
        // The search goes down a branch before it looks at the next sibling. This one lies deepest
        // yet comes first, and the child made last still comes before the second root, which was
        // created earlier.
        fd::Object& deep = sc.create("x", &sc.create("branch", &a));
        deep.setTag("deep");
        sc.create("x").setTag("second root");
        sc.create("x", &a).setTag("later child");
    });
    EXPECT_EQ(s.find("x")->tag(), "deep");
    // A renamed object is found by its new name; the next match takes the old one.
    s.find("x")->setName("renamed");
    EXPECT_EQ(s.find("renamed")->tag(), "deep");
    EXPECT_EQ(s.find("x")->tag(), "later child");
    s.find("root1")->hide();
    // Hiding root1 takes everything below it out of find, both deep and the later child, and so
    // the second root is the first match left.
    EXPECT_EQ(s.find("x")->tag(), "second root");
    EXPECT_EQ(s.findIncludingInactive("renamed")->tag(), "deep");
    EXPECT_EQ(s.find("nothing"), nullptr);
}

// An object moved after its siblings is drawn and found after them; its
// place in the world stays.
TEST_F(SceneTest, LastAndFirstSiblingMoveToTheEnds) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& canvas = sc.create("canvas");
        sc.create("x", &canvas).setTag("panel");
        fd::Object& help = sc.create("x", &canvas);
        help.setTag("help");
        help.setLocalPosition({9990, 0, 0});
        sc.create("x", &canvas).setTag("info");
    });
    fd::Object& canvas = *s.find("canvas");
    // Taken by index because all three children share the name "x", and find would give the panel.
    fd::Object& help = *canvas.child(1);
    // The version is compared only for having changed, never for a certain value: a real move must
    // alter it, and a move to where the object already is must not.
    const auto version = s.structureVersion();
    help.setLastSibling();
    ASSERT_EQ(canvas.children().size(), 3u);
    EXPECT_EQ(canvas.child(0)->tag(), "panel");
    EXPECT_EQ(canvas.child(1)->tag(), "info");
    EXPECT_EQ(canvas.child(2), &help);
    EXPECT_EQ(help.localPosition(), (fd::Vec3{9990, 0, 0}));
    EXPECT_NE(s.structureVersion(), version) << "the lists kept per structure see the new order";
    const auto after = s.structureVersion();
    help.setLastSibling();  // already last: nothing changes
    EXPECT_EQ(s.structureVersion(), after);

    help.setFirstSibling();
    EXPECT_EQ(canvas.child(0), &help);
    EXPECT_EQ(canvas.child(1)->tag(), "panel");
    EXPECT_EQ(canvas.child(2)->tag(), "info");
    EXPECT_NE(s.structureVersion(), after);
    const auto first = s.structureVersion();
    help.setFirstSibling();  // already first: nothing changes
    EXPECT_EQ(s.structureVersion(), first);
}

TEST_F(SceneTest, LabelsAndTagsFindAllActive) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        for (int i = 0; i < 3; ++i) {
            fd::Object& o = sc.create("o" + std::to_string(i));
            o.addLabel("loading");
            // Objects 0 and 2 get "maa", object 1 gets "car". With o0 hidden, two labels remain
            // and o2 becomes the first "maa".
            o.setTag(i == 1 ? "car" : "maa");
        }
    });
    EXPECT_EQ(s.findAllWithLabel("loading").size(), 3u);
    EXPECT_EQ(s.findAllWithTag("maa").size(), 2u);
    s.find("o0")->hide();
    EXPECT_EQ(s.findAllWithLabel("loading").size(), 2u);
    EXPECT_EQ(s.findWithTag("maa")->name(), "o2");
}

TEST_F(SceneTest, RemovalHappensAtTheEndOfTheStep) {
    class Remover : public fd::Component {
    public:
        void onUpdate(float) override {
            fd::Object* t = scene().find("target");
            if (!t) return;
            // Removal only marks the object here; it leaves the scene, together with its child,
            // when the step is over. A callback may therefore go on using what it found earlier in
            // the same step.
            scene().remove(t);
            // Still there for the rest of this step.
            stillFound = scene().find("target") != nullptr;
        }
        bool stillFound = false;
    };
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        sc.create("remover").add<Remover>();
        fd::Object& t = sc.create("target");
        t.add<Recorder>("t");
        sc.create("child", &t).add<Recorder>("c");
    });
    fx.frames(1);
    EXPECT_TRUE(s.find("remover")->get<Remover>()->stillFound);
    EXPECT_EQ(s.find("target"), nullptr);
    EXPECT_EQ(s.find("child"), nullptr);
    // The child was not removed by name, yet it gets its own removed callback, since an object
    // takes its children with it.
    EXPECT_NE(std::find(log.begin(), log.end(), "t.removed"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "c.removed"), log.end());
}

TEST_F(SceneTest, TimedSequencesWaitInScaledTimeAndEndWithTheScene) {
    fd::Scene& s = fx.load([](fd::Scene& sc) { sc.create("a").add<Recorder>("a"); });
    fd::Object& a = *s.find("a");
    a.invokeLater("ping", 0.5f);
    a.invokeRepeating("ping", 1.0f, 0.25f);
    auto pings = [&] { return std::count(log.begin(), log.end(), std::string("a.ping")); };
    // 29 / 60 is 0.483 s, just short of the 0.5 s delay; two more frames bring 0.517 s and pass
    // it.
    fx.frames(29);  // 0.483 s
    EXPECT_EQ(pings(), 0);
    fx.frames(2);
    EXPECT_EQ(pings(), 1);
    fx.rt.time().timeScale = 0;
    fx.frames(120);
    EXPECT_EQ(pings(), 1);  // frozen time, no sequences
    fx.rt.time().timeScale = 1;
    // That is 91 frames of running time, 1.517 s. With the single ping before, the repeats bring
    // the count to about 4; the check asks for 3, which leaves room for rounding near 1.5 s.
    fx.frames(60);  // to 1.5 s: repeating at 1.0, 1.25, 1.5
    EXPECT_GE(pings(), 3);
    // The single call is over and no longer counted. The repeating one has no end of its own and
    // goes only with its scene, as the load below shows.
    EXPECT_EQ(s.pendingSequences(), 1u);
    fx.load([](fd::Scene&) {}, 1);
    EXPECT_EQ(fx.rt.scene()->pendingSequences(), 0u);
}

TEST_F(SceneTest, OperationsByNameAndByMessage) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& o = sc.create("o");
        o.add<Recorder>("r1");
        o.add<Recorder>("r2");
    });
    // The message goes to all components of the object, not just the first that takes it, so r1
    // and r2 both answer.
    EXPECT_TRUE(s.find("o")->sendMessage("ping"));
    EXPECT_FALSE(s.find("o")->sendMessage("nosuch"));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("r1.ping")), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("r2.ping")), 1);
}

TEST_F(SceneTest, TemplatesAreBuiltAtAPositionAndRotation) {
    fx.rt.registerTemplate("thing", [](fd::Scene& s) -> fd::Object& {
        fd::Object& root = s.create("thing");
        root.add<Recorder>("root");
        fd::Object& wheel = s.create("wheel", &root);
        wheel.setLocalPosition({0, 0, 1});
        wheel.add<Recorder>("wheel");
        return root;
    });
    fd::Scene& s = fx.load([](fd::Scene&) {});
    fd::Object* t = s.instantiate("thing", {10, 0, 0}, fd::Quat::euler(0, 90, 0));
    ASSERT_NE(t, nullptr);
    // Created callbacks only once the whole template exists.
    EXPECT_EQ(log, (std::vector<std::string>{"root.created", "wheel.created"}));
    fd::Vec3 w = t->findChild("wheel")->position();
    // A turn of 90 degrees about y carries local forward, +z, onto world +x. The wheel, one unit
    // forward of a root at x = 10, thus lands at x = 11 and z = 0.
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // A name that was never registered gives null and builds nothing.
    EXPECT_EQ(s.instantiate("missing"), nullptr);
}

TEST_F(SceneTest, SceneLoadsAtTheEndOfTheFrame) {
    class Loader : public fd::Component {
    public:
        void onUpdate(float) override {
            // Asked for during an update, the load has to wait: the scene making the request is
            // still in the middle of its pass, and the callbacks after this one still belong to
            // it.
            runtime().loadScene(1);
            sceneAfterRequest = scene().name();
        }
        std::string sceneAfterRequest;
    };
    fx.rt.registerScene(1, "next", [](fd::Scene& s) { s.create("b").add<Recorder>("b"); });
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        sc.create("loader").add<Loader>();
        sc.create("a").add<Recorder>("a");
    });
    // The fixture's load is made outside a frame and takes effect at once, so the name can be read
    // straight away.
    EXPECT_EQ(s.name(), "test0");
    fx.frames(1);
    // From here on the scene is asked of the runtime, since s refers to the one that was replaced.
    EXPECT_EQ(fx.rt.scene()->name(), "next");
    EXPECT_EQ(fx.rt.scene()->find("a"), nullptr);
    auto removed = std::find(log.begin(), log.end(), "a.removed");
    auto created = std::find(log.begin(), log.end(), "b.created");
    ASSERT_NE(removed, log.end());
    ASSERT_NE(created, log.end());
    EXPECT_LT(removed, created);  // the old scene goes first
    // An index without a registered scene is refused with false.
    EXPECT_FALSE(fx.rt.loadScene(77));
}

TEST_F(SceneTest, InactiveObjectsGetNoCallbacksUntilShown) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& p = sc.create("panel");
        sc.create("button", &p).add<Recorder>("b");
    });
    fx.frames(1);
    s.find("panel")->hide();
    // Cleared after hiding, so that whatever the hiding itself logs doesn't count against the
    // quiet frames.
    log.clear();
    fx.frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    s.findIncludingInactive("panel")->show();
    fx.frames(1);
    // Showing the parent enables the button's component before the next frame updates it, so this
    // is the first line in the log.
    EXPECT_EQ(log.front(), "b.enabled");
    EXPECT_NE(std::find(log.begin(), log.end(), "b.update"), log.end());
}

TEST_F(SceneTest, ParentingKeepsTheWorldTransform) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& p = sc.create("p");
        p.setPosition({5, 0, 0});
        p.setEuler({0, 90, 0});
        p.setLocalScale({2, 2, 2});
        sc.create("c").setPosition({5, 0, 2});
    });
    fd::Object* c = s.find("c");
    c->setParent(s.find("p"));
    EXPECT_NEAR(c->position().x, 5, 1e-4);
    EXPECT_NEAR(c->position().z, 2, 1e-4);
    EXPECT_NEAR(c->localPosition().x, -1, 1e-4);  // 2 m forward of p is p's local -x, halved by scale
    // Keeping the place holds only for the moment of parenting; afterwards the child follows its
    // parent, here up by 1.
    s.find("p")->translate({0, 1, 0});
    EXPECT_NEAR(c->position().y, 1, 1e-4);
    // NaN never reaches a transform.
    c->setPosition({NAN, 0, 0});
    EXPECT_TRUE(c->position().finite());
}

TEST_F(SceneTest, ComponentRemovalStopsCallbacksAndFreesAtTheEndOfTheStep) {
    fd::Scene& s = fx.load([](fd::Scene& sc) {
        fd::Object& o = sc.create("o");
        o.add<Recorder>("keep");
        o.add<Recorder>("drop");
    });
    fx.frames(1);
    fd::Object& o = *s.find("o");
    // Components keep the order they were added in, so index 1 is "drop". The pointer may be used
    // until the next frame ends, which frees the component.
    fd::Component* drop = o.components()[1].get();
    s.removeComponent(drop);
    EXPECT_TRUE(drop->removed());
    log.clear();
    fx.frames(1);
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("drop.update")), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("keep.update")), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("drop.removed")), 1);
}

TEST_F(SceneTest, LoadsAskedForByInputBetweenFramesWaitForTheFrame) {
    fx.rt.registerScene(1, "next", [](fd::Scene& s) { s.create("b"); });
    fx.load([](fd::Scene& sc) { sc.create("a"); });
    // During the input phase a load is accepted, hence the true, but put off. Without the phase, a
    // load between frames would replace the scene at once, under the handler that asked for it.
    fx.rt.setInputPhase(true);
    EXPECT_TRUE(fx.rt.loadScene(1));
    EXPECT_NE(fx.rt.scene()->find("a"), nullptr) << "the asking scene stays until the frame ends";
    fx.rt.setInputPhase(false);
    fx.frames(1);
    EXPECT_NE(fx.rt.scene()->find("b"), nullptr);
}
