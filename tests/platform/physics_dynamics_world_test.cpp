// The scene's dynamics world leaves out work of Bullet's step that does
// nothing for the world's own bodies; stepped side by side with Bullet's
// own world, every body must end every step on the very same bits, the
// bodies that do need that work (damped ones, swept fast ones) included.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/bullet/bullet_detail.hpp"

namespace {

struct Case {
    const char* name;
    float linearDamping, angularDamping;
    float motionThreshold;  // a swept body when above 0
};

// A world that tells how many predictive contacts its sweeps made.
template <class W>
struct Counting : W {
    using W::W;
    int predictiveContacts() const { return this->m_predictiveManifolds.size(); }
};

// One Bullet world of type W with a floor, a thin wall and a spinning box
// thrown at the wall over the floor.
template <class W>
struct Twin {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Counting<W> world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape wallShape{btVector3(0.02f, 2, 5)};
    btBoxShape boxShape{btVector3(0.3f, 0.2f, 0.4f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    explicit Twin(const Case& c) {
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        add(floorShape, 0, btVector3(0, -0.5f, 0));
        add(wallShape, 0, btVector3(6, 1, 0));
        btRigidBody& box = add(boxShape, 3, btVector3(0, 0.6f, 0));
        box.setLinearVelocity(btVector3(60, 2, 0.5f));
        box.setAngularVelocity(btVector3(1, 4, -2));
        box.setDamping(c.linearDamping, c.angularDamping);
        if (c.motionThreshold > 0) {
            box.setCcdMotionThreshold(c.motionThreshold);
            box.setCcdSweptSphereRadius(0.15f);
        }
    }
    ~Twin() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

bool sameBits(const btTransform& a, const btTransform& b) {
    btScalar x[16], y[16];
    a.getOpenGLMatrix(x);
    b.getOpenGLMatrix(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

const Case kCases[] = {
    {"undamped, not swept (the world's own bodies)", 0, 0, 0},
    {"damped", 0.3f, 0, 0},
    {"damped about its axes only", 0, 0.6f, 0},
    {"swept against the wall", 0, 0, 0.01f},
    {"damped and swept", 0.2f, 0.2f, 0.01f},
};

TEST(DynamicsWorldSteps, EveryBodyEndsEveryStepAsInBulletsOwnWorld) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Twin<btDiscreteDynamicsWorld> bullet(c);
        Twin<fd::DynamicsWorld> ours(c);
        bool swept = false;  // a step whose sweep met the wall ahead
        for (int step = 0; step < 150; ++step) {
            bullet.world.stepSimulation(0.02f, 0, 0.02f);
            ours.world.stepSimulation(0.02f, 0, 0.02f);
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                const btRigidBody& a = *bullet.bodies[i];
                const btRigidBody& b = *ours.bodies[i];
                ASSERT_TRUE(sameBits(a.getWorldTransform(), b.getWorldTransform())) << "body " << i << ", step " << step;
                ASSERT_TRUE(sameBits(a.getInterpolationWorldTransform(), b.getInterpolationWorldTransform()))
                    << "body " << i << ", step " << step;
                ASSERT_TRUE(sameBits(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << i << ", step " << step;
                ASSERT_TRUE(sameBits(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << i << ", step " << step;
                ASSERT_EQ(a.getHitFraction(), b.getHitFraction()) << "body " << i << ", step " << step;
            }
            ASSERT_EQ(bullet.world.predictiveContacts(), ours.world.predictiveContacts()) << "step " << step;
            ASSERT_EQ(bullet.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds()) << "step " << step;
            swept = swept || bullet.world.predictiveContacts() > 0;
        }
        EXPECT_EQ(swept, c.motionThreshold > 0);
    }
}

}  // namespace
