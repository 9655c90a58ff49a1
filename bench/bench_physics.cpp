// One physics step of the drag race scene (the race's eight objects, both
// racers held in their lane and checked to stay upright and on the road) on
// our wheel contacts beside the same moped on Bullet's own raycast vehicle,
// and the step rate of a headless scene with 200 dynamic bodies.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "tests/platform/physics_fixture.hpp"  // the moped and track builders the tests use

// Counts the program's operator new calls (Bullet's own pools and arrays go
// through its aligned allocator instead and are not counted).
namespace {
long long gNews = 0;
}  // namespace
void* operator new(std::size_t n) {
    ++gNews;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kStep = 0.02f;
// The race's own scene: six pieces of track, the moped and the opponent.
constexpr int kTrackBoxes = 6;
constexpr float kTrackPiece = 80;  // metres: 480 m of road, past the end of a cycle
constexpr int kResetEvery = 400;   // steps before the racers go back to the line
// Both racers keep to their lane as in a race: no sideways travel, no yaw,
// no roll; they pitch freely (the moped on its suspension and in wheelies).
constexpr unsigned kHeldInLane = fd::Freeze::PositionX | fd::Freeze::RotationY | fd::Freeze::RotationZ;

void buildTrack(fd::Scene& s) {
    for (int i = 0; i < kTrackBoxes; ++i)
        fdtest::staticBox(s, "track", {0, -0.5f, (i + 0.4f) * kTrackPiece}, {10, 1, kTrackPiece}, "maa");
}

// How the racers held up over the run: both must stay upright and on the
// road for the figure to be the step of a race.
struct Upkeep {
    float lowestUp = 1;      // smallest y of the body's up vector
    float lowest = 1e9f;     // lowest height of the body's centre
    float widest = 0;        // farthest from the middle of the road
    float farthest = 0;      // farthest along it
    void see(const fd::Vec3& pos, const fd::Vec3& up) {
        farthest = std::max(farthest, pos.z);
        lowestUp = std::min(lowestUp, up.y);
        lowest = std::min(lowest, pos.y);
        widest = std::max(widest, std::fabs(pos.x));
    }
    void report(benchmark::State& state, const char* who) const {
        state.counters[std::string(who) + "_min_up_y"] = lowestUp;
        state.counters[std::string(who) + "_min_y"] = lowest;
        state.counters[std::string(who) + "_max_abs_x"] = widest;
        state.counters[std::string(who) + "_max_z"] = farthest;
        if (lowestUp < 0.9f || lowest < -0.5f || widest > 4.5f || farthest > (kTrackBoxes - 0.2f) * kTrackPiece)
            state.SkipWithError((std::string(who) + " fell over or left the road").c_str());
    }
};

void BM_DragRaceStep_WheelContact(benchmark::State& state) {
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "drag", [](fd::Scene& s) {
        buildTrack(s);
        fdtest::moped(s, {-1, 0.52f, 0}).get<fd::RigidBody>()->setConstraints(kHeldInLane);
        fd::Object& e = s.create("enemy");
        e.setPosition({1.5f, 0.6f, 0});
        e.add<fd::BoxCollider>(fd::Vec3{0.6f, 1.2f, 1.8f});
        e.add<fd::RigidBody>().setMass(200);
        e.get<fd::RigidBody>()->setConstraints(kHeldInLane);
    });
    rt.loadScene(0);
    for (int i = 0; i < 50; ++i) rt.frame(kStep);
    fd::Scene& scene = *rt.scene();
    fd::PhysicsWorld& world = scene.system<fd::PhysicsWorld>();
    fd::Object& m = *scene.find("mopo");
    fd::Object& e = *scene.find("enemy");
    fd::WheelContact& rear = *m.findChild("WheelBackWheelContact")->get<fd::WheelContact>();
    auto& enemy = *e.get<fd::RigidBody>();
    Upkeep mopedKept, enemyKept;
    const long long newsBefore = gNews;
    int n = 0;
    for (auto _ : state) {
        if (++n % kResetEvery == 0) {
            m.setPosition({-1, 0.52f, 0});
            m.setRotation({});
            m.get<fd::RigidBody>()->setVelocity({});
            m.get<fd::RigidBody>()->setAngularVelocity({});
            e.setPosition({1.5f, 0.6f, 0});
            e.setRotation({});
            enemy.setVelocity({});
            enemy.setAngularVelocity({});
        }
        rear.setMotorTorque(600);
        enemy.addForce({0, 0, 1500});
        world.simulate(kStep);
        world.deliverContacts();
        mopedKept.see(m.position(), m.up());
        enemyKept.see(e.position(), e.up());
    }
    state.counters["news_per_step"] = static_cast<double>(gNews - newsBefore) / static_cast<double>(n);
    mopedKept.report(state, "moped");
    enemyKept.report(state, "opponent");
}
BENCHMARK(BM_DragRaceStep_WheelContact);

// The same scene on plain Bullet: the moped on a btRaycastVehicle.
struct BulletDragRace {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape trackShape{btVector3(5, 0.5f, kTrackPiece / 2)};
    btBoxShape mopedBox{btVector3(0.3f, 0.3f, 0.9f)};
    btCompoundShape mopedShape;
    btBoxShape enemyShape{btVector3(0.3f, 0.6f, 0.9f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* moped = nullptr;
    btRigidBody* enemy = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    btRigidBody* add(btCollisionShape* shape, float mass, const btVector3& pos) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(pos);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    BulletDragRace() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < kTrackBoxes; ++i) add(&trackShape, 0, btVector3(0, -0.5f, (i + 0.4f) * kTrackPiece));
        // Centre of mass 0.6 below the box centre, as on our moped.
        mopedShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)), &mopedBox);
        moped = add(&mopedShape, 300, btVector3(-1, 0.52f - 0.6f, 0));
        moped->setActivationState(DISABLE_DEACTIVATION);
        enemy = add(&enemyShape, 200, btVector3(1.5f, 0.6f, 0));
        for (btRigidBody* b : {moped, enemy}) {  // held in lane, as ours
            b->setLinearFactor(btVector3(0, 1, 1));
            b->setAngularFactor(btVector3(1, 0, 0));
        }
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        tuning.m_suspensionStiffness = 35000.0f / 150;  // per unit of mass carried
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_suspensionCompression = 2.0f;
        tuning.m_maxSuspensionTravelCm = 20;
        tuning.m_frictionSlip = 1.0f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, moped, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addVehicle(vehicle.get());
        for (float z : {0.65f, -0.65f}) {
            vehicle->addWheel(btVector3(0, 0.4f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.3f, tuning,
                              z > 0);
        }
    }
    ~BulletDragRace() {
        world.removeVehicle(vehicle.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void reset() {
        moped->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(-1, -0.08f, 0)));
        moped->setLinearVelocity(btVector3(0, 0, 0));
        moped->setAngularVelocity(btVector3(0, 0, 0));
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            vehicle->getWheelInfo(i).m_rotation = 0;
            vehicle->getWheelInfo(i).m_deltaRotation = 0;
        }
        enemy->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(1.5f, 0.6f, 0)));
        enemy->setLinearVelocity(btVector3(0, 0, 0));
        enemy->setAngularVelocity(btVector3(0, 0, 0));
        enemy->activate(true);
    }
};

void BM_DragRaceStep_RaycastVehicle(benchmark::State& state) {
    BulletDragRace race;
    for (int i = 0; i < 50; ++i) race.world.stepSimulation(kStep, 0, kStep);
    Upkeep mopedKept, enemyKept;
    auto see = [](Upkeep& u, const btTransform& t, const btVector3& centre) {
        const btVector3 p = t(centre);
        u.see({p.x(), p.y(), p.z()}, {0, t.getBasis().getColumn(1).y(), 0});
    };
    int n = 0;
    for (auto _ : state) {
        if (++n % kResetEvery == 0) race.reset();
        race.vehicle->applyEngineForce(600 / 0.3f, 1);
        race.enemy->applyCentralForce(btVector3(0, 0, 1500));
        race.enemy->activate(true);
        race.world.stepSimulation(kStep, 0, kStep);
        see(mopedKept, race.moped->getCenterOfMassTransform(), btVector3(0, 0.6f, 0));
        see(enemyKept, race.enemy->getCenterOfMassTransform(), btVector3(0, 0, 0));
    }
    mopedKept.report(state, "moped");
    enemyKept.report(state, "opponent");
}
BENCHMARK(BM_DragRaceStep_RaycastVehicle);

// A headless scene with 200 boxes dropped in a loose pile onto the ground;
// one frame is one physics step. Bodies that come to rest fall asleep, as
// they do in play.
void BM_HeadlessScene200Bodies(benchmark::State& state) {
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "pile", [](fd::Scene& s) {
        fd::Object& g = s.create("ground");
        g.setPosition({0, -0.5f, 0});
        g.add<fd::BoxCollider>(fd::Vec3{100, 1, 100});
        for (int i = 0; i < 200; ++i) {
            fd::Object& o = s.create("crate");
            o.setPosition({(i % 10) * 1.5f - 7, 0.5f + (i / 50) * 1.2f, ((i / 10) % 5) * 1.5f - 3});
            o.setEuler({0, i * 7.0f, 0});
            o.add<fd::BoxCollider>();
            o.add<fd::RigidBody>().setMass(10);
        }
    });
    rt.loadScene(0);
    const bool settled = state.range(0) != 0;
    if (settled)
        for (int i = 0; i < 500; ++i) rt.frame(kStep);
    int n = 0;
    for (auto _ : state) {
        if (!settled && ++n % 100 == 0) {
            // Keep the pile awake: lift every crate a little.
            rt.scene()->forEachObject([](fd::Object& o) {
                if (auto* b = o.get<fd::RigidBody>()) b->setVelocity({0, 3, 0});
            });
        }
        rt.frame(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessScene200Bodies)->Arg(0)->Arg(1)->ArgName("settled");

}  // namespace

BENCHMARK_MAIN();
