// Particles and skid marks: repeatable runs, emission by rate and count,
// lifetimes, and the strips laid behind a wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <memory>

#include "engine/runtime.hpp"
#include "platform/gl/billboard_pass.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"

namespace fd {
namespace {

// Each test gets its own in-memory store and a runtime with one empty scene already loaded. Tests
// add emitters through emitter(), which returns a reference into the live scene, and let time pass
// only through frames(), so ages and counts can be worked out from the number of frames run.
class EffectsScene : public ::testing::Test {
protected:
    // The order matters: the runtime is built on the store, and scene 0 has to be registered
    // before it can be loaded.
    void SetUp() override {
        store_ = Store::memory();
        rt_ = std::make_unique<Runtime>(*store_, 1);
        rt_->registerScene(0, "fx", [](Scene&) {});
        rt_->loadScene(0);
    }
    Scene& scene() { return *rt_->scene(); }
    // The component is created inside build(), so its address is carried out through a captured
    // pointer. The reference is good while the scene keeps the object.
    ParticleEmitter& emitter(ParticlePreset p, uint64_t seed, Vec3 at = {}) {
        ParticleEmitter* e = nullptr;
        scene().build([&](Scene& s) {
            Object& o = s.create("fx");
            o.setLocalPosition(at);
            e = &o.add<ParticleEmitter>(p, seed);
        });
        return *e;
    }
    // A fixed step of 1/60 s makes 30 frames half a second, whatever the speed of the machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(1.0f / 60.0f);
    }
    // Declared before rt_ because members are destroyed in reverse order: the runtime, which was
    // handed a reference to the store, goes first.
    std::unique_ptr<Store> store_;
    std::unique_ptr<Runtime> rt_;
};

TEST_F(EffectsScene, SameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
    ParticleEmitter& a = emitter(ParticlePreset::Explosion, 42, {1, 2, 3});
    ParticleEmitter& b = emitter(ParticlePreset::Explosion, 42, {1, 2, 3});
    ParticleEmitter& c = emitter(ParticlePreset::Explosion, 43, {1, 2, 3});
    for (ParticleEmitter* e : {&a, &b, &c}) e->emit(30);
    // A third of a second. All 30 particles must outlive it for the size checks to hold.
    frames(20);
    ASSERT_EQ(a.particles().size(), 30u);
    ASSERT_EQ(b.particles().size(), 30u);
    bool differs = false;
    for (size_t i = 0; i < 30; ++i) {
        // Exact comparison on purpose: the same seed must repeat the run to the bit, not just
        // closely.
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
        differs |= a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST_F(EffectsScene, RateEmitsWhilePlayingAndParticlesDieAtTheirLifetime) {
    ParticleEmitter& e = emitter(ParticlePreset::WheelDust, 3);
    e.rate = 30;
    e.lifetime = 0.5f;
    // Far above what this rate can reach, so the cap does not shape the counts below.
    e.maxParticles = 1000;
    frames(30);
    EXPECT_TRUE(e.particles().empty()) << "not playing: nothing is emitted";
    e.play();
    frames(15);  // a quarter second at 30 per second
    // The count is whole, so 7.5 within 1.0 accepts 7 or 8 particles.
    EXPECT_NEAR(double(e.particles().size()), 7.5, 1.0);
    frames(45);
    // Only the last half second's particles can still live.
    EXPECT_LE(e.particles().size(), 16u);
    // One second has been played, so about 30 were emitted, but a 0.5 s lifetime leaves about 30 *
    // 0.5 = 15 alive. The bounds 9 and 16 sit around that.
    EXPECT_GE(e.particles().size(), 9u);
    for (const Particle& p : e.particles()) EXPECT_LT(p.age, p.lifetime);
    e.stop();
    // 40 frames are 0.67 s, longer than the 0.5 s lifetime, so particles alive at stop() have time
    // to age out.
    frames(40);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(EffectsScene, EmitterIsCappedAndStoppedWhenDisabled) {
    ParticleEmitter& e = emitter(ParticlePreset::NitroFlame, 5);
    e.maxParticles = 10;
    e.emit(25);
    // The cap applies inside emit() itself, before any frame has run.
    EXPECT_EQ(e.particles().size(), 10u);
    e.setEnabled(false);
    frames(30);
    EXPECT_EQ(e.particles().size(), 10u) << "a disabled emitter is not simulated";
}

TEST_F(EffectsScene, ParticlesLeaveAlongTheEmittersUpAxis) {
    ParticleEmitter& e = emitter(ParticlePreset::NitroFlame, 9);
    // With no spread the particles share one direction, so the axis can be checked by position.
    e.spread = 0;
    e.object().setLocalEuler({-90, 0, 0});  // up turned to face backwards (-z)
    e.emit(5);
    frames(3);
    for (const Particle& p : e.particles()) {
        // Three frames are 0.05 s, so passing -0.05 takes an average speed above 1 unit per second
        // along -z.
        EXPECT_LT(p.position.z, -0.05f);
        EXPECT_NEAR(p.position.y, 0, 1e-4f);
    }
}

TEST(RenderParticles, ColourAndSizeBlendOverTheLifetime) {
    ParticleEmitter e;
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.startSize = 1;
    e.endSize = 3;
    Particle p;
    p.lifetime = 2;
    // Half of the lifetime, so each value is midway: red 1 to 0 gives 0.5 and size 1 to 3 gives 2.
    p.age = 1;
    Color c = e.colorOf(p);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(e.sizeOf(p), 2);
    // Unclamped, 5 / 2 = 2.5 lifetimes would give a size of 1 + 2.5 * 2 = 6.
    p.age = 5;  // past the end it stays at the end values
    EXPECT_FLOAT_EQ(e.sizeOf(p), 3);
}

TEST(RenderSkidMarks, PointsLayAStripAcrossTheTravel) {
    SkidMarks s;
    s.width = 0.2f;
    s.minDistance = 0.1f;
    s.addPoint({0, 0, 0}, {0, 1, 0}, 1);
    EXPECT_TRUE(s.quads().empty()) << "one point makes no quad";
    s.addPoint({0, 0, 0.05f}, {0, 1, 0}, 1);
    EXPECT_TRUE(s.quads().empty()) << "closer than minDistance";
    s.addPoint({0, 0, 1}, {0, 1, 0}, 1);
    s.addPoint({0, 0, 2}, {0, 1, 0}, 0.5f);
    // Three accepted points make two quads, z 0 to 1 and 1 to 2. The rejected point at 0.05 leaves
    // no trace.
    ASSERT_EQ(s.quads().size(), 2u);
    const SkidMarks::Quad& q = s.quads()[1];
    // Travelling along +z on flat ground, the strip spans x = -0.1 .. 0.1,
    // just above the ground, and joins the first quad.
    for (const Vec3& c : q.corners) {
        EXPECT_NEAR(std::fabs(c.x), 0.1f, 1e-5f);
        EXPECT_GT(c.y, 0);
        EXPECT_LT(c.y, 0.05f);
    }
    // Corners 0 and 1 are the starting edge and 3 and 2 the ending edge, so consecutive quads
    // share both points and leave no crack.
    EXPECT_EQ(q.corners[0], s.quads()[0].corners[3]);
    EXPECT_EQ(q.corners[1], s.quads()[0].corners[2]);
    EXPECT_FLOAT_EQ(q.alpha[0], 1);
    EXPECT_FLOAT_EQ(q.alpha[1], 0.5f);
}

TEST(RenderSkidMarks, ZeroIntensityBreaksTheStripAndOldQuadsAreReused) {
    SkidMarks s;
    s.maxQuads = 3;
    s.addPoint({0, 0, 0}, {0, 1, 0}, 1);
    s.addPoint({0, 0, 1}, {0, 1, 0}, 1);
    s.addPoint({0, 0, 2}, {0, 1, 0}, 0);
    s.addPoint({0, 0, 5}, {0, 1, 0}, 1);  // a new strip: no quad across the gap
    ASSERT_EQ(s.quads().size(), 1u);
    // Adds six quads, from 5-6 up to 10-11, to the one already there. With room for three, only
    // 8-9, 9-10 and 10-11 remain.
    for (int i = 6; i < 12; ++i) s.addPoint({0, 0, float(i)}, {0, 1, 0}, 1);
    ASSERT_EQ(s.quads().size(), 3u);
    float far = 0;
    for (const SkidMarks::Quad& q : s.quads()) far = std::max(far, q.corners[2].z);
    EXPECT_NEAR(far, 11, 1e-4f) << "the newest quad replaced the oldest";
    for (const SkidMarks::Quad& q : s.quads()) EXPECT_GE(q.corners[0].z, 8 - 1e-4f);
    s.clearMarks();
    EXPECT_TRUE(s.quads().empty());
}

// Without presentation only the renderer's inputs go missing: emitters keep
// their flags but make no particles, skid marks lay no quads, and the asset
// cache hands out an empty mesh without building it, while things of other
// types are built as ever.
TEST_F(EffectsScene, WithoutPresentationNothingIsMadeForTheRenderer) {
    rt_->setPresentation(false);
    ParticleEmitter& e = emitter(ParticlePreset::WheelDust, 3);
    // play() covers emission by rate and emit() the direct burst; both must stay silent.
    e.play();
    e.emit(20);
    SkidMarks* marks = nullptr;
    scene().build([&](Scene& s) { marks = &s.create("wheel").add<SkidMarks>(); });
    for (int i = 0; i < 30; ++i) {
        marks->addPoint({0, 0, float(i)}, {0, 1, 0}, 1);
        frames(1);
    }
    EXPECT_TRUE(e.emitting);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_TRUE(marks->quads().empty());

    int meshBuilds = 0, otherBuilds = 0;
    auto mesh = rt_->assets().get<Mesh>(AssetKey("box"), [&] {
        ++meshBuilds;
        return makeBox({1, 1, 1});
    });
    auto other = rt_->assets().get<int>(AssetKey("count"), [&] { return ++otherBuilds; });
    ASSERT_NE(mesh, nullptr);
    // The result is an empty mesh rather than null, so callers can use it without a check.
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_EQ(meshBuilds, 0);
    EXPECT_EQ(*other, 1);

    // Switched back on, the same calls make them again.
    rt_->setPresentation(true);
    e.emit(5);
    EXPECT_EQ(e.particles().size(), 5u);
    // Same key as before: the empty mesh handed out earlier must not have been cached, or the
    // builder would not run here.
    auto built = rt_->assets().get<Mesh>(AssetKey("box"), [&] {
        ++meshBuilds;
        return makeBox({1, 1, 1});
    });
    EXPECT_EQ(meshBuilds, 1);
    // Six faces of two triangles, with three unshared vertices each.
    EXPECT_EQ(built->vertices.size(), 36u);
}

TEST_F(EffectsScene, ParticlesBecomeQuadsFacingTheCamera) {
    ParticleEmitter& e = emitter(ParticlePreset::Explosion, 2, {0, 5, 0});
    // Equal start and end sizes take age out of the result; a size of 2 reaches 1 either side of
    // the centre.
    e.startSize = e.endSize = 2;
    e.speed = 0;
    e.spread = 0;
    e.emit(3);
    std::vector<gl::ColoredVertex> out;
    gl::appendParticleQuads(e, {0, 0, 1}, {0, 1, 0}, out);  // a camera looking along -x
    ASSERT_EQ(out.size(), 18u);
    for (const gl::ColoredVertex& v : out) {
        EXPECT_NEAR(v.position.x, 0, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.z), 1, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.y - 5), 1, 1e-5f);
    }
    e.startColor.a = e.endColor.a = 0;  // invisible particles are skipped
    // appendParticleQuads adds to the vector, so the earlier 18 vertices have to go first.
    out.clear();
    gl::appendParticleQuads(e, {0, 0, 1}, {0, 1, 0}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace fd
