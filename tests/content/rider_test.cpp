// The rider figure's names and pose, and the rag-doll template's bodies
// and joints.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/rider.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "ride/bike_animation.hpp"
#include "tests/engine/scene_fixture.hpp"

using fdtest::SceneFixture;

namespace {

// Puts a rider on a bare seat in an otherwise empty scene. The seat stands away from the origin
// and is turned by 90 degrees, so a rider built in world space instead of the seat's would fail
// the position and direction checks. Both pointers are filled in by the load callback, and the
// tests use them straight after construction.
struct RiderScene : SceneFixture {
    fd::Object* seat = nullptr;
    fd::Object* rider = nullptr;
    RiderScene() {
        // Templates are registered before the scene is loaded; the rag-doll test instantiates one
        // of them by name later.
        fd::registerRiderTemplates(rt);
        load([this](fd::Scene& s) {
            seat = &s.create("MainBody");
            seat->setPosition({3, 1, 2});
            seat->setEuler({0, 90, 0});
            rider = &fd::buildRider(s, *seat);
        }, 1);
        frames(1);
    }
};

}  // namespace

TEST(RiderFigure, CarriesTheNamesTheRideLooksUp) {
    RiderScene fx;
    ASSERT_EQ(fx.rider->name(), "Player");
    EXPECT_EQ(fx.rider->parent(), fx.seat);
    EXPECT_NE(fx.rider->get<fd::BikeAnimation>(), nullptr);
    EXPECT_EQ(fx.rt.scene()->find("Player"), fx.rider);
    // The first-person view switches these two renderers off.
    for (const char* name : {"Skin_Mesh", "helmet"}) {
        fd::Object* o = fx.rider->findChild(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->get<fd::MeshRenderer>(), nullptr) << name;
        // More than 20 triangles rules out an empty mesh and also a plain box, which has 12.
        EXPECT_GT(o->get<fd::MeshRenderer>()->mesh->triangleCount(), 20u) << name;
    }
    // The leading space is part of each bone name, and the failure message puts the name in quotes
    // to make it visible.
    for (const char* bone : {" L Calf", " R Calf", " L Thigh", " R Thigh", " L Foot", " L UpperArm", " R Forearm",
                             " Spine", " Head"})
        EXPECT_NE(fx.rider->findChild(bone), nullptr) << '"' << bone << '"';
}

TEST(RiderFigure, SitsAtTheSeatFacingTheBodysWay) {
    RiderScene fx;
    EXPECT_NEAR(fd::distance(fx.rider->position(), fx.seat->position()), 0, 1e-4f);
    // The dot product of two directions is 1 when they agree. A rider that ignored the seat's 90
    // degree turn would give about 0.
    EXPECT_NEAR(fd::dot(fx.rider->forward(), fx.seat->forward()), 1, 1e-4f);
    // The helmet sits above the seat and the feet below it.
    const fd::Vec3 helmet = fx.seat->inverseTransformPoint(fx.rider->findChild("helmet")->position());
    // Points are brought into the seat's own frame, since the seat stands at height 1 and is
    // turned. There y is up and z is ahead, so the foot must be both below and in front of the
    // seat.
    const fd::Vec3 foot = fx.seat->inverseTransformPoint(fx.rider->findChild(" L Foot")->position());
    EXPECT_GT(helmet.y, 0.5f);
    EXPECT_LT(foot.y, -0.2f);
    EXPECT_GT(foot.z, 0.2f);
}

TEST(RiderFigure, TurningTheLeftCalfLiftsTheFootOffTheRest) {
    RiderScene fx;
    fd::Object* calf = fx.rider->findChild(" L Calf");
    fd::Object* foot = fx.rider->findChild(" L Foot");
    // The rest position has to be taken before the calf is turned. Measuring in the rider's frame
    // makes negative x the rider's left whichever way the seat faces.
    const fd::Vec3 rest = fx.rider->inverseTransformPoint(foot->position());
    // Only the calf is turned, so the foot moves only if it hangs below the calf in the hierarchy.
    calf->setLocalEuler({0, 0, 100});
    const fd::Vec3 lifted = fx.rider->inverseTransformPoint(foot->position());
    EXPECT_GT(lifted.y - rest.y, 0.3f) << "the foot stays down";
    EXPECT_LT(lifted.x, rest.x - 0.2f) << "the left foot should swing out to the left";
}

TEST(RiderRagdoll, ElevenBodiesJoinedIntoOneFigure) {
    RiderScene fx;
    ASSERT_TRUE(fx.rt.hasTemplate(fd::kRiderRagdollTemplate));
    fd::Object* doll = fx.rt.scene()->instantiate(fd::kRiderRagdollTemplate, {0, 2, 0});
    ASSERT_NE(doll, nullptr);
    std::vector<fd::RigidBody*> bodies;
    doll->getAllInChildren(bodies);
    EXPECT_EQ(bodies.size(), 11u);
    // The set lets the joint checks below reject a joint tied to nothing or to a body outside this
    // doll.
    std::set<const fd::RigidBody*> inDoll(bodies.begin(), bodies.end());

    std::vector<fd::ConeJoint*> cones;
    std::vector<fd::HingeJoint*> hinges;
    doll->getAllInChildren(cones);
    doll->getAllInChildren(hinges);
    EXPECT_EQ(cones.size(), 6u);   // neck, spine, shoulders, hips
    EXPECT_EQ(hinges.size(), 4u);  // elbows, knees
    // Every body but the pelvis hangs on exactly one joint to another body of the doll.
    std::set<const fd::Object*> joined;
    for (auto* j : cones) {
        EXPECT_TRUE(inDoll.count(j->connectedBody())) << j->object().name();
        joined.insert(&j->object());
    }
    for (auto* j : hinges) {
        EXPECT_TRUE(inDoll.count(j->connectedBody())) << j->object().name();
        joined.insert(&j->object());
    }
    // Ten joints on ten different objects mean that no body carries two. With 11 bodies that
    // leaves one without a joint of its own, and the next check makes it the pelvis, the root the
    // others hang from.
    EXPECT_EQ(joined.size(), 10u);
    EXPECT_EQ(joined.count(doll->findChild("Pelvis")), 0u);
    for (fd::RigidBody* b : bodies) EXPECT_NE(b->object().get<fd::Collider>(), nullptr) << b->object().name();
}
