// The Bullet side of the physics components: what each component keeps in
// the world, and the conversions between our vectors and Bullet's. Only the
// files of this folder include it.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics.hpp"

namespace fd {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toFd(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toFd(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline bool samePose(const Vec3& p, const Quat& q, const Vec3& p2, const Quat& q2) {
    return p == p2 && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}
// Equal but for the rounding of working a child's pose out of its parent's.
inline bool nearPose(const Vec3& p, const Quat& q, const Vec3& p2, const Quat& q2) {
    const float d = q.x * q2.x + q.y * q2.y + q.z * q2.z + q.w * q2.w;
    return (p - p2).length() < 1e-5f && std::fabs(d) > 1 - 1e-9f;
}

// Broadphase groups.
enum : int { kGroupDynamic = 1, kGroupKinematic = 2, kGroupStatic = 4, kGroupTrigger = 8, kGroupAll = -1 };

// What a Bullet collision object points back to: a body's compound, or one
// collider's own object (a static collider or a trigger).
struct PhysicsHandle {
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
};

// "physics: <object>: <what>"
void physicsLog(const Object& o, const std::string& what);
bool finite3(const Vec3& v);

struct RigidBody::Detail {
    PhysicsWorld* world = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;  // made once, kept while the component lives
    PhysicsHandle handle;
    std::vector<Collider*> shapes;    // child order of the compound
    bool inWorld = false;
    bool rebuild = true;
    Vec3 lastPos{};
    Quat lastRot{};
    Vec3 appliedCom{};                // the centre of mass the Bullet body uses
    // Pending for the next step, world frame.
    Vec3 force{}, torque{}, dv{}, dw{}, angImpulse{}, angAccel{};
    // Velocities when the body is not in the world.
    Vec3 vel{}, angVel{};
    // Velocities entering the last step (impact speeds of new contacts).
    Vec3 preVel{}, preAng{};
    btQuaternion preRot = btQuaternion::getIdentity();
    // The centre of mass entering the last step: a fast body's path through
    // a thin trigger runs from here to where the step left it.
    btVector3 prePos{0, 0, 0};
    bool prePosSet = false;
    Vec3 lastGoodPos{};
    Quat lastGoodRot{};
};

struct Collider::Detail {
    PhysicsWorld* world = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;   // wrapped by `shape` (a scaled mesh)
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVerts;
    std::vector<int> meshTris;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    PhysicsHandle handle;
    RigidBody* owner = nullptr;   // the body it moves with
    bool active = false;          // has a shape in the world (own object or compound)
    bool rebuild = true;
    int childIndex = -1;          // in the owner's compound
    Vec3 relPos{};                // pose in the owner's frame (compound children)
    Quat relRot{};
    Vec3 worldPos{};              // pose of the own object
    Quat worldRot{};
    // The world pose versions (Object::poseVersion) of the collider's object
    // and its body's when its pose was last looked at; 0 when it must be.
    uint64_t poseSeen = 0, ownerPoseSeen = 0;
    float volume = 0;
};

struct Joint::Detail {
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsWorld* world = nullptr;
    bool reported = false;
    bool broken = false;  // the connected body is gone
};

// Pairs that need no narrow phase: colliders of one body, two static
// colliders, and solid pairs where nothing is dynamic.
struct OwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The dynamics world of a scene (dynamics_world.cpp).
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
};

// Pools for 1024 contact manifolds and collision algorithms (Bullet's own
// default is 4096); a busier scene takes what it needs beyond them from the
// heap. Setting them up clears about 2 MB, so every world of the process
// shares one configuration and its pools: a world hands back every
// manifold and algorithm it took when it goes, and a world only ever
// builds its own objects in them.
btDefaultCollisionConfiguration& sharedCollisionConfiguration();

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration& config = sharedCollisionConfiguration();
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OwnerFilter filter;

    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelContact*> wheels;
    std::vector<Joint*> joints;
    uint64_t nextId = 1;

    struct Pair {
        uint64_t a, b;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    std::vector<Pair> touching;  // sorted: pairs in touch after the last step
    struct Event {
        Collider* a;
        Collider* b;
        Vec3 point, normal;  // normal points from b towards a
        float speed;
        bool trigger;
    };
    std::vector<Event> events;

    // Kept from step to step, so that a step allocates nothing once the
    // scene has run a little.
    // The wheels taking part and, for each, the first body up its parents;
    // and the bodies parents first: both kept while the scene's structure
    // and the world's lists stay the same.
    std::vector<WheelContact*> liveWheels;
    std::vector<RigidBody*> wheelBodies;
    unsigned long long wheelsStructure = 0;
    bool wheelsKept = false;
    std::vector<RigidBody*> bodiesByDepth;
    unsigned long long depthStructure = 0;
    bool depthKept = false;
    // The scene structure the colliders' owners and on flags were last
    // worked out for (see sync).
    unsigned long long collidersStructure = 0;
    bool collidersKept = false;
    // Of those, in the world's order, the ones a sync with nothing else
    // to work out looks at: a collider with an object of its own, or one
    // below its body's object (the others cannot have moved against what
    // carries them).
    std::vector<Collider*> watched;
    // Scratch of one step.
    std::vector<RigidBody*> wheelOwners;
    std::vector<char> wheelDone;
    std::vector<size_t> wheelGroup;
    std::vector<float> wheelShare;
    std::vector<const btCollisionObject*> rayCandidates;
    // The colliders of the box of gatherRays, while gathered is set (a sync
    // or a change to the world's lists clears it).
    std::vector<const btCollisionObject*> gatheredCandidates;
    btVector3 gatheredLow{0, 0, 0}, gatheredHigh{0, 0, 0};
    bool gathered = false;
    struct Found {
        Pair key;
        size_t order;  // in the order the manifolds gave them
        Event event;
    };
    std::vector<Found> found;
    // Triggers crossed within one step by a body too fast to overlap them
    // at either end of it.
    void findCrossedTriggers();
    std::vector<Pair> nowTouching;
    std::vector<Event> delivering;
    bool deliveringNow = false;

    // Helpers for the files of this folder.
    static RigidBody* ownerOf(const PhysicsHandle& h);
    static const PhysicsHandle* handleOf(const btCollisionObject* o) {
        return static_cast<const PhysicsHandle*>(o->getUserPointer());
    }
    // The collider a contact or ray hit on `o` belongs to (child index for
    // compounds).
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
};

// Effective mass of a body at a world point along a world direction
// (locked axes included); 0 when it cannot move that way.
float effectiveMass(const RigidBody& body, const Vec3& point, const Vec3& dir);
// Applies the pending forces, drag and velocity changes of one body.
void applyPending(RigidBody& body, float dt);
void buildJoint(PhysicsWorld& world, Joint& joint);
void dropJoint(PhysicsWorld& world, Joint& joint);
bool jointUses(const Joint& joint, const RigidBody& body);

}  // namespace fd
