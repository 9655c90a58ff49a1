// Inside of the 2D world: the Box2D world and what ties each body, fixture
// and joint to its component. Only the files of this folder see it.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/physics2d.hpp"

namespace fd {

struct Body2DRecord {
    RigidBody2D* comp = nullptr;  // nullptr: the own static body of a collider
    Collider2D* ownerCollider = nullptr;
    Object* obj = nullptr;
    b2Body* body = nullptr;
    bool written = false;  // the pose below is what the world last left on the object
    Vec3 writtenPos{};
    Quat writtenRot{};
    bool massDirty = true;
    bool live() const;
};

struct Collider2DRecord {
    Collider2D* comp = nullptr;
    b2Fixture* fixture = nullptr;
    Body2DRecord* owner = nullptr;  // whose body holds the fixture
    std::unique_ptr<Body2DRecord> own;  // static body when no RigidBody2D is above it
    bool dirty = true;
    bool refusedLogged = false;
};

struct Joint2DRecord {
    Joint2D* comp = nullptr;
    b2Joint* joint = nullptr;
    bool configured = false;  // anchors, distance and reference angle are settled
    float referenceAngle = 0;  // radians
    bool lostConnected = false;
    bool dirty = false;
    bool refusedLogged = false;
};

struct Physics2DWorld::Impl : public b2ContactListener, public b2DestructionListener {
    Impl(Physics2DWorld& self, Scene& scene);
    ~Impl() override;

    // Registration, called by the components.
    Body2DRecord* addBody(RigidBody2D& rb);
    void removeBody(Body2DRecord* rec);
    Collider2DRecord* addCollider(Collider2D& c);
    void removeCollider(Collider2DRecord* rec);
    Joint2DRecord* addJoint(Joint2D& j);
    void removeJoint(Joint2DRecord* rec);

    // Settings of a live part handed to Box2D.
    void applyBodySettings(Body2DRecord& rec);
    void applyMass(Body2DRecord& rec);
    void applyJointSettings(Joint2DRecord& rec);

    // One physics step: read transforms, make what is missing, step, write.
    void step(float dt);
    void deliver();

    // Conversions between the plane and Box2D.
    static b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
    static Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

    // b2ContactListener / b2DestructionListener
    void BeginContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    Physics2DWorld& self;
    Scene& scene;
    Plane2D plane = Plane2D::XY;
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;  // the fixed point for joints without a connected body
    std::vector<std::unique_ptr<Body2DRecord>> bodies;
    std::vector<std::unique_ptr<Collider2DRecord>> colliders;
    std::vector<std::unique_ptr<Joint2DRecord>> joints;

    struct Touch {
        Collider2DRecord* a;
        Collider2DRecord* b;
        bool trigger;
        Vec2 point;
        Vec2 normal;  // from a toward b
        float speed;
    };
    std::vector<Touch> touches;
    // Trigger overlaps Box2D does not report (no dynamic body in them).
    std::vector<std::pair<Collider2DRecord*, Collider2DRecord*>> kinematicOverlaps;
    void findKinematicTriggers();

private:
    void syncBody(Body2DRecord& rec);
    void syncCollider(Collider2DRecord& rec);
    void syncJoint(Joint2DRecord& rec);
    void createBody(Body2DRecord& rec, b2BodyType type);
    bool createFixture(Collider2DRecord& rec);
    bool createJoint(Joint2DRecord& rec);
    void destroyFixture(Collider2DRecord& rec);
    void destroyJoint(Joint2DRecord& rec);
    void writeBack();
    Body2DRecord* ownerOf(const Collider2D& c) const;
};

// A log line naming the object and what was refused or went wrong.
void logRefusal(const Object& obj, std::string_view what);
// True when `ok`; otherwise logs the refusal for the component's object.
bool accept2D(const Component& c, bool ok, std::string_view what);

// The joint kinds: building the Box2D joint between the connected body `a`
// and the own body `b` with the settled anchors, and handing it settings.
b2Joint* makeSpring(b2World& world, SpringJoint2D& j, b2Body* a, b2Body* b);
void applySpring(const SpringJoint2D& j, b2DistanceJoint& joint);
b2Joint* makeHinge(b2World& world, HingeJoint2D& j, const Joint2DRecord& rec, b2Body* a, b2Body* b);
void applyHinge(const HingeJoint2D& j, b2RevoluteJoint& joint);

// The Box2D body type of a component setting.
b2BodyType toB2Type(Body2DType t);

}  // namespace fd
