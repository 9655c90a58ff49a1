/*
 * Keeps a rigid body's settings and velocities and carries them over to its Bullet body. Numeric
 * setters refuse bad values with a log line, and a change of mass, gravity use, centre of mass or
 * kinematic state asks for a rebuild through a flag and a dirty world. Velocities come from Bullet
 * while the body is in the world and from a stored copy otherwise. Pushes do not act at once: they
 * gather in accumulators until applyPending turns them into velocity changes, forces and torques,
 * applies drag and records the motion that contact finding reads later.
 */
#include <cmath>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

void physicsLog(const Object& o, const std::string& what) { logLine("physics: " + o.name() + ": " + what); }

bool finite3(const Vec3& v) { return v.finite(); }

namespace {
// Gives 0 for a frozen axis and 1 for a free one. The y and z flags must be the two bits above
// xBit: with only xBit << 1 set the result is (1, 0, 1).
Vec3 axisFactors(unsigned flags, unsigned xBit) {
    return {(flags & xBit) ? 0.0f : 1.0f, (flags & (xBit << 1)) ? 0.0f : 1.0f, (flags & (xBit << 2)) ? 0.0f : 1.0f};
}
}  // namespace

RigidBody::RigidBody() : d_(std::make_unique<Detail>()) {}

RigidBody::~RigidBody() {
    if (d_->world) d_->world->removeBody(*this);
}

void RigidBody::onCreated() { scene().system<PhysicsWorld>().addBody(*this); }

void RigidBody::onRemoved() {
    if (d_->world) d_->world->removeBody(*this);
}

void RigidBody::onEnabled() {
    if (d_->world) d_->world->markDirty();
}

void RigidBody::onDisabled() {
    if (d_->world) d_->world->markDirty();
}

bool RigidBody::finiteOrLog(const Vec3& v, const char* what) const {
    if (v.finite()) return true;
    physicsLog(object(), std::string("refused a non-finite ") + what);
    return false;
}

bool RigidBody::setMass(float kg) {
    // NaN fails kg > 0 and so is caught by the negated test; infinity passes it and needs the
    // second one.
    if (!(kg > 0) || !std::isfinite(kg)) {
        physicsLog(object(), "refused mass " + std::to_string(kg) + " (it must be above 0)");
        return false;
    }
    if (kg == mass_) return true;
    mass_ = kg;
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
    return true;
}

void RigidBody::setDrag(float d) {
    // Needs no rebuild, because applyPending reads the drag afresh each time it runs.
    if (std::isfinite(d) && d >= 0) drag_ = d;
    else physicsLog(object(), "refused drag " + std::to_string(d));
}

void RigidBody::setAngularDrag(float d) {
    if (std::isfinite(d) && d >= 0) angularDrag_ = d;
    else physicsLog(object(), "refused angular drag " + std::to_string(d));
}

void RigidBody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
}

Vec3 RigidBody::centreOfMass() const { return comSet_ ? com_ : d_->appliedCom; }

void RigidBody::setCentreOfMass(const Vec3& local) {
    if (!finiteOrLog(local, "centre of mass")) return;
    // comSet_ is tested too, since com_ keeps its old value after a reset and setting that same
    // point again must still count.
    if (comSet_ && local == com_) return;
    comSet_ = true;
    com_ = local;
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
}

void RigidBody::resetCentreOfMass() {
    if (!comSet_) return;
    comSet_ = false;
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
}

// The offset is turned with the object but not scaled by it.
Vec3 RigidBody::worldCentreOfMass() const { return object().transformPoint({}) + object().rotation() * centreOfMass(); }

// A switch in either direction clears both velocities, so a body made dynamic again starts from
// rest.
void RigidBody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    setVelocity({});
    setAngularVelocity({});
    d_->rebuild = true;
    if (d_->world) d_->world->markDirty();
}

void RigidBody::setConstraints(unsigned flags) {
    flags &= Freeze::All;
    if (flags == constraints_) return;
    constraints_ = flags;
    // A frozen axis also loses its speed along it.
    Vec3 lf = axisFactors(flags, Freeze::PositionX), af = axisFactors(flags, Freeze::RotationX);
    setVelocity(scaleEach(velocity(), lf));
    setAngularVelocity(scaleEach(angularVelocity(), af));
    // The factors go straight to the existing Bullet body, so a change of constraints asks for no
    // rebuild.
    if (d_->rb) {
        d_->rb->setLinearFactor(toBt(lf));
        d_->rb->setAngularFactor(toBt(af));
    }
}

Vec3 RigidBody::velocity() const { return d_->rb && d_->inWorld ? toFd(d_->rb->getLinearVelocity()) : d_->vel; }

Vec3 RigidBody::angularVelocity() const {
    return d_->rb && d_->inWorld ? toFd(d_->rb->getAngularVelocity()) : d_->angVel;
}

// The constraints and the kinematic state are applied before storing, so the kept copy and
// Bullet's value agree. Bullet does not move a sleeping body, hence the activate call.
void RigidBody::setVelocity(const Vec3& v) {
    if (!finiteOrLog(v, "velocity")) return;
    Vec3 f = scaleEach(v, axisFactors(constraints_, Freeze::PositionX));
    if (kinematic_) f = {};
    d_->vel = f;
    if (d_->rb && d_->inWorld) {
        d_->rb->setLinearVelocity(toBt(f));
        d_->rb->activate(true);
    }
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!finiteOrLog(w, "angular velocity")) return;
    Vec3 f = scaleEach(w, axisFactors(constraints_, Freeze::RotationX));
    if (kinematic_) f = {};
    d_->angVel = f;
    if (d_->rb && d_->inWorld) {
        d_->rb->setAngularVelocity(toBt(f));
        d_->rb->activate(true);
    }
}

Vec3 RigidBody::pointVelocity(const Vec3& p) const {
    // Rigid motion is v + w x r, with r measured from the centre of mass. A body at rest that
    // spins at 2 about z moves a point 3 along x from it at 6 along y.
    Vec3 com = d_->rb && d_->inWorld ? toFd(d_->rb->getCenterOfMassPosition()) : worldCentreOfMass();
    return velocity() + cross(angularVelocity(), p - com);
}

// Only sorts a push by how mass enters. Linear parts are scaled here: an impulse of 10 on 5 kg
// adds 2 to dv. Angular parts wait for applyPending, because they need the inertia tensor in its
// current orientation.
void RigidBody::applyMode(const Vec3& f, const Vec3& t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            d_->force += f;
            d_->torque += t;
            break;
        case ForceMode::Acceleration:
            d_->force += f * mass_;
            d_->angAccel += t;
            break;
        case ForceMode::Impulse:
            d_->dv += f / mass_;
            d_->angImpulse += t;
            break;
        case ForceMode::VelocityChange:
            d_->dv += f;
            d_->dw += t;
            break;
    }
}

void RigidBody::addForce(const Vec3& f, ForceMode mode, ForceSpace space) {
    if (!finiteOrLog(f, "force")) return;
    applyMode(space == ForceSpace::Local ? object().rotation() * f : f, {}, mode);
}

void RigidBody::addTorque(const Vec3& t, ForceMode mode, ForceSpace space) {
    if (!finiteOrLog(t, "torque")) return;
    applyMode({}, space == ForceSpace::Local ? object().rotation() * t : t, mode);
}

void RigidBody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (!finiteOrLog(f, "force") || !finiteOrLog(p, "force position")) return;
    Vec3 com = d_->rb && d_->inWorld ? toFd(d_->rb->getCenterOfMassPosition()) : worldCentreOfMass();
    applyMode(f, cross(p - com, f), mode);
}

// Tells how heavy the body feels to a push at point along dir, which must be of unit length. It
// inverts the sum of the linear and the rotational response: a free 10 kg body pushed through its
// centre of mass gives 10, and less off centre. It returns 0 if the body cannot respond.
float effectiveMass(const RigidBody& body, const Vec3& point, const Vec3& dir) {
    const auto& d = body.detail();
    if (!d.rb || !d.inWorld || body.kinematic()) return 0;
    const btRigidBody& rb = *d.rb;
    btVector3 n = toBt(dir);
    btVector3 r = toBt(point) - rb.getCenterOfMassPosition();
    btVector3 rn = r.cross(n);
    btVector3 lin = n * rb.getLinearFactor();
    btVector3 ang = (rb.getInvInertiaTensorWorld() * (rn * rb.getAngularFactor())) * rb.getAngularFactor();
    float inv = rb.getInvMass() * lin.dot(n) + ang.cross(r).dot(n);
    return inv > 1e-12f ? 1.0f / inv : 0.0f;
}

// Needs an existing Bullet body, as d.rb is used without a test.
void applyPending(RigidBody& body, float dt) {
    auto& d = body.detail();
    btRigidBody& rb = *d.rb;
    const btVector3 lf = rb.getLinearFactor(), af = rb.getAngularFactor();
    bool any = d.force != Vec3{} || d.torque != Vec3{} || d.dv != Vec3{} || d.dw != Vec3{} ||
               d.angImpulse != Vec3{} || d.angAccel != Vec3{};
    if (any && !body.kinematic()) {
        // Velocity changes are masked by hand because setLinearVelocity ignores the factors,
        // whereas applyCentralForce and applyTorque apply them themselves.
        btVector3 v = rb.getLinearVelocity() + toBt(d.dv) * lf;
        btVector3 w = rb.getAngularVelocity() + toBt(d.dw) * af +
                      (rb.getInvInertiaTensorWorld() * (toBt(d.angImpulse) * af)) * af;
        if (!toFd(v).finite() || !toFd(w).finite()) {
            // Pushes that add up past what a float holds are dropped.
            physicsLog(body.object(), "refused pushes that add up to a non-finite velocity");
            v = rb.getLinearVelocity();
            w = rb.getAngularVelocity();
        }
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        rb.applyCentralForce(toBt(d.force));
        btVector3 torque = toBt(d.torque);
        if (d.angAccel != Vec3{}) {
            // Angular acceleration: torque = I * alpha, about the locked axes
            // too. (Without one the torque Bullet sums is the same bits: it
            // adds ours to its cleared zero.)
            btMatrix3x3 inertiaWorld =
                rb.getWorldTransform().getBasis().scaled(
                    btVector3(rb.getInvInertiaDiagLocal().x() > 0 ? 1 / rb.getInvInertiaDiagLocal().x() : 0,
                              rb.getInvInertiaDiagLocal().y() > 0 ? 1 / rb.getInvInertiaDiagLocal().y() : 0,
                              rb.getInvInertiaDiagLocal().z() > 0 ? 1 / rb.getInvInertiaDiagLocal().z() : 0)) *
                rb.getWorldTransform().getBasis().transpose();
            torque = toBt(d.torque) + inertiaWorld * toBt(d.angAccel);
        }
        rb.applyTorque(torque);
        rb.activate(true);
    }
    // Cleared for kinematic bodies as well, so pushes gathered in that state do not burst out when
    // the body turns dynamic.
    d.force = d.torque = d.dv = d.dw = d.angImpulse = d.angAccel = Vec3{};
    if (!body.kinematic()) {
        // This implicit form never reverses the motion, however large the drag or dt: drag 0.5 at
        // dt 0.02 keeps 1 / 1.01, about 99%, of the speed.
        float ld = 1.0f / (1.0f + body.drag() * dt), ad = 1.0f / (1.0f + body.angularDrag() * dt);
        if (ld != 1.0f) rb.setLinearVelocity(rb.getLinearVelocity() * ld);
        if (ad != 1.0f) rb.setAngularVelocity(rb.getAngularVelocity() * ad);
    }
    // Taken after the pushes and drag but before Bullet integrates the forces. Contact speeds use
    // preVel and preAng, since the solver has already changed the velocities by then, and the
    // crossed-trigger test starts its path at prePos.
    d.preRot = rb.getWorldTransform().getRotation();
    d.prePos = rb.getCenterOfMassPosition();
    d.prePosSet = true;
    d.preVel = toFd(rb.getLinearVelocity());
    d.preAng = toFd(rb.getAngularVelocity());
}

}  // namespace fd
