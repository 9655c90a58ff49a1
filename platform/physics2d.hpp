// 2D physics: rigid bodies, box and circle colliders, spring and hinge
// joints, and the per-scene world that steps them in one plane of the 3D
// scene. The tail light and the scenery joints use it.
//
// The world maps a plane of the scene onto its two axes: by default the XY
// plane (world x, y are the 2D x, y and bodies turn about world z); a side
// view of the moped uses the ZY plane (2D x is world z, forward). The third
// coordinate of an object is left as it is.
//
// Every physics step the world first reads the transforms that game code
// changed since the last step (a moved object is teleported), creates what
// was added, takes one step, and writes the poses of moving bodies back.
// Contact and trigger entries are then delivered once per new touch to the
// components of both objects (onContact / onTrigger), with the point and
// normal as world vectors in the plane; the normal points away from the
// other object, the way the receiver is pushed.
//
// Angles are degrees, angular speeds degrees per second.
#pragma once
#include <memory>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace fd {

enum class Body2DType { Dynamic, Kinematic, Static };

// Which plane of the scene the 2D world lies in: the scene axes that carry
// the 2D x and y axes.
enum class Plane2D { XY, ZY, XZ };

struct Body2DRecord;
struct Collider2DRecord;
struct Joint2DRecord;

class Physics2DWorld : public SceneSystem {
public:
    explicit Physics2DWorld(Scene& scene);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // Changing the plane re-reads every body's pose from its object.
    void setPlane(Plane2D plane);
    Plane2D plane() const;
    // Gravity in plane coordinates; (0, -9.81) by default.
    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // Plane mapping of points, directions and turns about the plane normal.
    Vec2 toPlane(const Vec3& world) const;
    float depthOf(const Vec3& world) const;  // the coordinate off the plane
    Vec3 fromPlane(Vec2 p, float depth) const;
    Vec3 directionFromPlane(Vec2 d) const;
    Vec3 planeNormal() const;
    // The in-plane angle of a rotation (where it turns the 2D x axis).
    float angleOf(const Quat& rotation) const;
    // Turns `rotation` about the plane normal so that its in-plane angle
    // becomes `degrees`, keeping any tilt off the plane.
    Quat withAngle(const Quat& rotation, float degrees) const;

    // One step of the simulation (the runtime calls it every 0.02 s).
    void simulate(float dt) override;
    void deliverContacts() override;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// A body: dynamic (moved by forces and contacts), kinematic (moved by its
// velocity only) or static. Colliders on the same object or on objects below
// it (without a body of their own) belong to it.
class RigidBody2D : public Component {
public:
    explicit RigidBody2D(Body2DType type = Body2DType::Dynamic);
    ~RigidBody2D() override;

    Body2DType bodyType() const { return type_; }
    void setBodyType(Body2DType type);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    // Mass in kilograms, 1 by default; zero, negative or non-finite values
    // are refused with a log line.
    float mass() const { return mass_; }
    void setMass(float m);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float d);

    // Velocity in plane coordinates (units per second).
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degPerSecond);
    void addForce(Vec2 f);
    void addImpulse(Vec2 impulse);
    void addTorque(float torque);
    // Position in plane coordinates and in-plane angle as the world sees it.
    Vec2 position() const;
    float angle() const;

    void onCreated() override;
    void onRemoved() override;

    Body2DRecord* record() const { return rec_; }

private:
    friend struct Physics2DWorld::Impl;
    Body2DType type_;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDamping_ = 0;
    bool fixedRotation_ = false;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    Body2DRecord* rec_ = nullptr;
};

// What both collider shapes share: trigger or solid, an offset from the
// object's origin (local, plane coordinates) and the surface.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return trigger_; }
    // Takes effect at once; a trigger turned solid pushes from the next step.
    void setTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider belongs to at the moment (nullptr when it is a
    // static collider of its own).
    RigidBody2D* attachedBody() const;

    void onCreated() override;
    void onRemoved() override;

    Collider2DRecord* record() const { return rec_; }

protected:
    explicit Collider2D(bool trigger) : trigger_(trigger) {}
    void shapeChanged();

private:
    friend struct Physics2DWorld::Impl;
    bool trigger_;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Collider2DRecord* rec_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, bool trigger = false) : Collider2D(trigger), size_(size) {}
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

private:
    Vec2 size_;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f, bool trigger = false) : Collider2D(trigger), radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    float radius_;
};

// What both joints share: the body they sit on (the RigidBody2D of their own
// object), the connected body (another object's RigidBody2D, or nullptr for a
// fixed point of the world) and the anchors. `anchor` is local to the own
// object, `connectedAnchor` local to the connected object (or a plane point
// when there is no connected body). With an auto-configured connected anchor
// (the hinge's default) the joint takes the connected anchor that matches
// `anchor` when it is made; a spring holds the connected body's origin
// unless told otherwise. A joint without connected body and without a
// connected anchor given holds the point where its anchor was when made.
// A disabled joint lets go from the next step; enabling it again makes it
// anew with the same settings. When the connected body is removed the joint
// lets go until it is given another.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    RigidBody2D* connectedBody() const { return connected_; }
    void setConnectedBody(RigidBody2D* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);  // turns auto-configuration off
    bool autoConfigureConnectedAnchor() const { return autoAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);
    // True while the joint holds its bodies together.
    bool active() const;

    void onCreated() override;
    void onRemoved() override;

    Joint2DRecord* record() const { return rec_; }

protected:
    Joint2D(RigidBody2D* connected, bool autoAnchor) : connected_(connected), autoAnchor_(autoAnchor) {}
    // Hands changed settings to the joint in the world.
    void settingsChanged();

private:
    friend struct Physics2DWorld::Impl;
    RigidBody2D* connected_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoAnchor_;
    bool connectedAnchorSet_ = false;
    Joint2DRecord* rec_ = nullptr;
};

// A spring between the anchors: `distance` is its rest length (negative:
// the distance when the joint is made), `frequency` in hertz (0 = a rigid
// rod), `dampingRatio` 0 (none) to 1 (critical).
class SpringJoint2D : public Joint2D {
public:
    explicit SpringJoint2D(RigidBody2D* connected = nullptr) : Joint2D(connected, false) {}
    float distance() const { return distance_; }
    void setDistance(float d);
    float frequency() const { return frequency_; }
    void setFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float r);

private:
    friend struct Physics2DWorld::Impl;
    float distance_ = -1;
    float frequency_ = 1;
    float dampingRatio_ = 0;
};

// A pin at the anchor about which the two bodies turn, with an optional
// angle range and an optional motor.
class HingeJoint2D : public Joint2D {
public:
    explicit HingeJoint2D(RigidBody2D* connected = nullptr) : Joint2D(connected, true) {}
    bool useLimits() const { return useLimits_; }
    float lowerAngle() const { return lower_; }
    float upperAngle() const { return upper_; }
    void setLimits(float lowerDeg, float upperDeg);
    void clearLimits();
    bool useMotor() const { return useMotor_; }
    float motorSpeed() const { return motorSpeed_; }
    float maxMotorTorque() const { return maxTorque_; }
    void setMotor(float speedDegPerSecond, float maxTorque);
    void clearMotor();
    // The turn of the own body against the connected one since the joint
    // was made, degrees, and its rate.
    float jointAngle() const;
    float jointSpeed() const;

private:
    friend struct Physics2DWorld::Impl;
    bool useLimits_ = false;
    float lower_ = 0, upper_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0, maxTorque_ = 0;
};

}  // namespace fd
