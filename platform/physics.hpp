// 3D rigid-body physics: bodies, colliders, joints, wheel contacts and the
// per-scene world that steps them.
//
// Everything is a component on a scene object. A RigidBody makes its object
// (and every collider below it that has no body of its own) move under the
// simulation; a collider with no RigidBody on its object or an ancestor is
// static. The world, scene.system<PhysicsWorld>(), is made on demand by the
// first component that needs it and takes exactly one fixed step of the
// simulation per physics step of the main loop.
//
// Transforms are kept in sync both ways: a body reads its object's world
// transform when it enters the world and whenever game code has moved the
// object since the last step; after each step it writes its world transform
// back through Object::setPosition/setRotation.
//
// Units: metres, kilograms, seconds; angular velocities in radians per
// second; angles handed to joints and wheels in degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace fd {

class Collider;
class RigidBody;
class PhysicsWorld;

// How a force or torque is applied during the next step.
enum class ForceMode {
    Force,           // continuous, newtons (newton metres): dv = F / m * dt
    Impulse,         // newton seconds: dv = J / m
    Acceleration,    // m/s^2, ignores mass: dv = a * dt
    VelocityChange,  // m/s, ignores mass: dv = v
};

enum class ForceSpace { World, Local };

// Kept for whoever draws the body between steps; stepping is the same.
enum class Interpolation { None, Interpolate, Extrapolate };

// Axis locks of a rigid body, in world axes, combined as flags.
namespace Freeze {
constexpr unsigned None = 0;
constexpr unsigned PositionX = 1, PositionY = 2, PositionZ = 4;
constexpr unsigned RotationX = 8, RotationY = 16, RotationZ = 32;
constexpr unsigned Position = 7, Rotation = 56, All = 63;
}  // namespace Freeze

constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Object* object = nullptr;    // the collider's object
    Collider* collider = nullptr;
    RigidBody* body = nullptr;   // nullptr for a static collider
    float distance = 0;
    Vec3 point{};
    Vec3 normal{};
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Zero, negative and non-finite masses are refused with a log line.
    bool setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);

    // Centre of mass in the object's local frame. Until it is set it is the
    // volume-weighted centre of the body's colliders.
    Vec3 centreOfMass() const;
    bool centreOfMassSet() const { return comSet_; }
    void setCentreOfMass(const Vec3& local);
    void resetCentreOfMass();
    Vec3 worldCentreOfMass() const;

    bool kinematic() const { return kinematic_; }
    // A kinematic body follows its object and pushes others; it loses its
    // velocity when it becomes kinematic.
    void setKinematic(bool on);
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation i) { interpolation_ = i; }

    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned freezeFlags);
    void releaseAll() { setConstraints(Freeze::None); }

    // World-space velocity of the centre of mass and angular velocity.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // Forces and torques act in the next step (velocities read unchanged
    // until then). Non-finite values are refused with a log line.
    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force, ForceSpace space = ForceSpace::World);
    void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force, ForceSpace space = ForceSpace::World);
    void addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    void onCreated() override;
    void onRemoved() override;
    void onEnabled() override;
    void onDisabled() override;

    struct Detail;
    Detail& detail() const { return *d_; }

private:
    bool finiteOrLog(const Vec3& v, const char* what) const;
    void applyMode(const Vec3& worldF, const Vec3& worldT, ForceMode mode);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool comSet_ = false;
    Vec3 com_{};
    unsigned constraints_ = Freeze::None;
    Interpolation interpolation_ = Interpolation::None;
    std::unique_ptr<Detail> d_;
};

// What a collider is made of, in its own object's frame before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
    Vec3 size{1, 1, 1};  // box
    float radius = 0.5f; // sphere, capsule
    float height = 2;    // capsule, end to end
    int axis = 1;        // capsule: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;  // mesh: three indices each
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    // Offset of the shape in its object's local frame.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // Physics layer 0..31, matched against raycast layer masks.
    int layer() const { return layer_; }
    void setLayer(int layer);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with; nullptr while it is static.
    RigidBody* attachedBody() const;
    // False when the shape was refused (a degenerate mesh).
    virtual bool valid() const { return true; }
    virtual ColliderShape shape() const = 0;

    void onCreated() override;
    void onRemoved() override;
    void onEnabled() override;
    void onDisabled() override;

    struct Detail;
    Detail& detail() const { return *d_; }

protected:
    Collider();
    // The shape changed: rebuilt before the next step.
    void changed();
    void setCenterQuiet(const Vec3& c) { center_ = c; }

private:
    bool trigger_ = false;
    Vec3 center_{};
    int layer_ = 0;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    std::unique_ptr<Detail> d_;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = {1, 1, 1}, const Vec3& center = {});
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);
    ColliderShape shape() const override;

private:
    Vec3 size_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = {});
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override;

private:
    float radius_;
};

class CapsuleCollider : public Collider {
public:
    // Height is end to end (at least twice the radius); axis 0 x, 1 y, 2 z.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2, int axis = 1, const Vec3& center = {});
    float radius() const { return radius_; }
    float height() const { return height_; }
    int axis() const { return axis_; }
    void setRadius(float r);
    void setHeight(float h);
    void setAxis(int a);
    ColliderShape shape() const override;

private:
    float radius_;
    float height_;
    int axis_;
};

// A triangle mesh. Static where it has no body; on a body it collides as
// the convex hull of its vertices.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<int> triangles);
    // A mesh with no usable triangle (indices out of range, non-finite
    // vertices, every triangle of zero area) is refused with a log line.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool valid() const override { return valid_; }
    ColliderShape shape() const override;
    void onCreated() override;

private:
    bool check() const;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool valid_ = false;
};

// A joint between this object's body and `connected` (or the world when it
// is nullptr). Anchor and axis are in this object's local frame. It is made
// once both bodies are in the world and breaks for good when the connected
// body is removed.
class Joint : public Component {
public:
    ~Joint() override;
    RigidBody* connectedBody() const { return connected_; }
    const Vec3& anchor() const { return anchor_; }
    const Vec3& axis() const { return axis_; }
    void onCreated() override;
    void onRemoved() override;

    struct Detail;
    Detail& detail() const { return *d_; }

protected:
    Joint(RigidBody* connected, const Vec3& anchor, const Vec3& axis);
    // The limits changed: the joint is made again before the next step.
    void remake();

private:
    RigidBody* connected_;
    Vec3 anchor_;
    Vec3 axis_;
    std::unique_ptr<Detail> d_;
};

// A hinge about `axis`, limits in degrees from the pose at creation.
class HingeJoint : public Joint {
public:
    HingeJoint(RigidBody* connected, const Vec3& anchor, const Vec3& axis) : Joint(connected, anchor, axis) {}
    void setLimits(float minDeg, float maxDeg);
    bool useLimits() const { return useLimits_; }
    float minAngle() const { return min_; }
    float maxAngle() const { return max_; }

private:
    bool useLimits_ = false;
    float min_ = 0, max_ = 0;
};

// A ball joint with a cone limit on the swing of the twist axis and a limit
// on the twist about it (a shoulder, a hip). Limits of 180 or more mean free.
class ConeJoint : public Joint {
public:
    ConeJoint(RigidBody* connected, const Vec3& anchor, const Vec3& twistAxis = {1, 0, 0})
        : Joint(connected, anchor, twistAxis) {}
    void setLimits(float swingDeg, float twistDeg);
    float swingLimit() const { return swing_; }
    float twistLimit() const { return twist_; }

private:
    float swing_ = 180, twist_ = 180;
};

// Tyre friction as a function of slip: rises to (extremumSlip,
// extremumValue), falls to (asymptoteSlip, asymptoteValue) and stays there;
// every value is scaled by stiffness. The value times the tyre's load is the
// force. docs/tyre_model.md has the whole model.
struct FrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
};

// The curve's value at |slip| (stiffness included).
float frictionCurveValue(const FrictionCurve& c, float slip);

struct WheelHit {
    Vec3 point{};
    Vec3 normal{};
    Vec3 forwardDir{};
    Vec3 sidewaysDir{};
    Object* collider = nullptr;  // the object of the collider under the tyre
    std::string tag;             // and its tag
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    float force = 0;             // suspension force, newtons
};

// A wheel on a suspension, cast as a ray from the object's position down its
// up axis. It drives the nearest RigidBody up its object's parent chain.
class WheelContact : public Component {
public:
    WheelContact();
    ~WheelContact() override;

    float radius() const { return radius_; }
    void setRadius(float r);
    float mass() const { return mass_; }
    void setMass(float kg);
    float suspensionDistance() const { return travel_; }
    void setSuspensionDistance(float d);
    float spring() const { return spring_; }
    float damper() const { return damper_; }
    float targetPosition() const { return target_; }
    void setSpring(float s);
    void setDamper(float d);
    void setTargetPosition(float t);  // 0 fully extended .. 1 fully compressed

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float nm);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float nm);  // negative reads as 0
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float deg);  // about the up axis, positive to the right

    const FrictionCurve& forwardFriction() const { return forward_; }
    const FrictionCurve& sidewaysFriction() const { return sideways_; }
    void setForwardFriction(const FrictionCurve& c);
    void setSidewaysFriction(const FrictionCurve& c);

    // Spin of the wheel in revolutions per minute, forward positive.
    float rpm() const;
    bool isGrounded() const { return grounded_ && live(); }
    // False when the tyre touches nothing (or the wheel is off).
    bool getGroundHit(WheelHit& hit) const;
    // The same hit without a copy, or nullptr off the ground.
    const WheelHit* groundHit() const;
    // The share of the body's mass this wheel carries.
    float sprungMass() const { return sprungMass_; }
    // Distance from the ray origin to the wheel centre.
    float suspensionLength() const { return length_; }
    RigidBody* attachedBody() const { return body_; }

    void onCreated() override;
    void onRemoved() override;

    // One step of the tyre, called by the world before the simulation, with
    // the body in the world that the wheel sits on (or null).
    void step(PhysicsWorld& world, RigidBody* sitsOn, float dt, int wheelsOnBody, float sprungMass);
    void forgetBody() { body_ = nullptr; }
    void forgetWorld() { world_ = nullptr; body_ = nullptr; }

private:
    bool acceptOrLog(float v, const char* what) const;
    bool acceptCurve(const FrictionCurve& c, const char* what) const;

    float radius_ = 0.5f;
    float mass_ = 20;
    float travel_ = 0.3f;
    float spring_ = 35000, damper_ = 4500, target_ = 0.5f;
    float motorTorque_ = 0, brakeTorque_ = 0, steerAngle_ = 0;
    FrictionCurve forward_{0.4f, 1, 0.8f, 0.5f, 1};
    FrictionCurve sideways_{0.2f, 1, 0.5f, 0.75f, 1};
    float omega_ = 0;          // rad/s
    float length_ = 0;         // current suspension length
    float sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    RigidBody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return *scene_; }
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // One fixed step of dt seconds (no sub-steps): wheel contacts, pending
    // forces, the simulation, transforms written back, new contacts found.
    void simulate(float dt) override;
    // Contact and trigger callbacks of the contacts that began this step.
    void deliverContacts() override;
    long long steps() const { return steps_; }

    // Closest hit along the ray within maxDistance, over colliders whose
    // layer is in layerMask; triggers only when asked. `ignore` (a body) is
    // skipped with all its colliders. Colliders that game code moved since
    // the last step are seen where the step left them.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false, const RigidBody* ignore = nullptr);
    // Raycasts that all lie inside one box (a camera's line of sight and the
    // ground under it) look the box's colliders up once: gatherRays finds
    // them, raycastGathered tests only those. It finds raycast's closest
    // distance; of two colliders hit at the very same distance it may name
    // the other. A ray that leaves the box, or a change to the world since
    // the gathering, is cast as raycast casts it.
    void gatherRays(const Vec3& low, const Vec3& high);
    bool raycastGathered(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         uint32_t layerMask = kAllLayers, bool hitTriggers = false, const RigidBody* ignore = nullptr);

    // Bookkeeping, called by the components themselves.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addWheel(WheelContact& w);
    void removeWheel(WheelContact& w);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    // Something about the body or collider changed that needs a rebuild.
    void markDirty() { dirty_ = true; }
    // Builds whatever is pending so that the Bullet side is current.
    void sync();

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    void syncTransformsIn(float dt);
    void writeTransformsOut();
    void collectContacts();
    void stepWheels(float dt);

    Scene* scene_;
    Vec3 gravity_{0, -9.81f, 0};
    long long steps_ = 0;
    bool dirty_ = true;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fd
