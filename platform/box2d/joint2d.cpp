// What spring and hinge joints share: finding their two bodies, settling
// the anchors once, and letting go when disabled or when a body goes.
#include <algorithm>

#include "engine/object.hpp"
#include "platform/box2d/physics2d_world_impl.hpp"

namespace fd {

Joint2D::~Joint2D() = default;

// Only a record is made here; the Box2D joint follows in syncJoint() during a step, once the
// bodies exist.
void Joint2D::onCreated() { rec_ = scene().system<Physics2DWorld>().impl().addJoint(*this); }

void Joint2D::onRemoved() {
    if (!rec_) return;
    Joint2DRecord* rec = rec_;
    rec_ = nullptr;
    scene().system<Physics2DWorld>().impl().removeJoint(rec);
}

namespace {
// Anchors and bodies are fixed in a Box2D joint: it is made anew.
void remake(Joint2D& j, Joint2DRecord* rec, bool resettle) {
    if (!rec) return;
    if (rec->joint) {
        j.scene().system<Physics2DWorld>().impl().world.DestroyJoint(rec->joint);
        // Box2D calls SayGoodbye() only for joints that fall with a body, not after
        // DestroyJoint(), so the pointer is cleared by hand.
        rec->joint = nullptr;
    }
    // The next createJoint() then takes anchor and reference angle from the poses of that moment.
    if (resettle) rec->configured = false;
    rec->refusedLogged = false;
}
}  // namespace

void Joint2D::setConnectedBody(RigidBody2D* body) {
    connected_ = body;
    // Naming a body, or none, lifts the block that removeBody() set.
    if (rec_) rec_->lostConnected = false;
    remake(*this, rec_, true);
}

void Joint2D::setAnchor(Vec2 a) {
    if (!accept2D(*this, std::isfinite(a.x) && std::isfinite(a.y), "a joint anchor that is not a number is refused"))
        return;
    anchor_ = a;
    remake(*this, rec_, autoAnchor_);
}

void Joint2D::setConnectedAnchor(Vec2 a) {
    if (!accept2D(*this, std::isfinite(a.x) && std::isfinite(a.y), "a joint anchor that is not a number is refused"))
        return;
    connectedAnchor_ = a;
    // An anchor given by hand ends the automatic one, and a reference angle already settled is
    // kept.
    autoAnchor_ = false;
    connectedAnchorSet_ = true;
    remake(*this, rec_, false);
}

void Joint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoAnchor_ = on;
    remake(*this, rec_, on);
}

bool Joint2D::active() const { return rec_ && rec_->joint; }

void Joint2D::settingsChanged() {
    if (rec_ && rec_->joint) scene().system<Physics2DWorld>().impl().applyJointSettings(*rec_);
}

// --- joints in the world ----------------------------------------------------

Joint2DRecord* Physics2DWorld::Impl::addJoint(Joint2D& j) {
    auto rec = std::make_unique<Joint2DRecord>();
    rec->comp = &j;
    // The list holds pointers, so a record keeps its address as the list grows; the component and
    // the Box2D joint both point to it.
    joints.push_back(std::move(rec));
    return joints.back().get();
}

void Physics2DWorld::Impl::removeJoint(Joint2DRecord* rec) {
    destroyJoint(*rec);
    joints.erase(std::remove_if(joints.begin(), joints.end(), [&](const auto& j) { return j.get() == rec; }),
                 joints.end());
}

void Physics2DWorld::Impl::destroyJoint(Joint2DRecord& rec) {
    if (rec.joint) world.DestroyJoint(rec.joint);
    rec.joint = nullptr;
}

void Physics2DWorld::Impl::syncJoint(Joint2DRecord& rec) {
    if (!rec.comp->live()) {
        // The record stays configured, so a joint enabled again returns with its old anchors and
        // reference angle.
        destroyJoint(rec);
        return;
    }
    // A joint that could not be made is tried again at each step.
    if (!rec.joint)
        createJoint(rec);
    else if (rec.dirty)
        applyJointSettings(rec);
    rec.dirty = false;
}

bool Physics2DWorld::Impl::createJoint(Joint2DRecord& rec) {
    Joint2D& j = *rec.comp;
    auto refused = [&](std::string_view what) {
        // Since creation is retried every step, a refusal is logged once until remake() clears the
        // mark.
        if (!rec.refusedLogged) logRefusal(j.object(), what);
        rec.refusedLogged = true;
        return false;
    };
    const RigidBody2D* own = j.object().get<RigidBody2D>();
    if (!own || !own->record() || !own->record()->body) return refused("a joint needs a RigidBody2D on its object");
    if (rec.lostConnected) return false;  // its connected body was removed
    b2Body* ob = own->record()->body;
    // Without a connected body the joint hangs on the ground body, which sits unturned at the
    // origin, so its local points are plane coordinates.
    b2Body* cb = ground;
    if (j.connected_) {
        if (!j.connected_->record() || !j.connected_->record()->body) return false;  // not in the world yet
        cb = j.connected_->record()->body;
    }
    if (cb == ob) return refused("a joint connected to its own body is refused");
    if (!rec.configured) {
        // Both anchors are made to meet at one point: an unturned body at (3, 2) with anchor (0,
        // 1) and no connected body gives a connected anchor of (3, 3).
        if (j.autoAnchor_ || (!j.connected_ && !j.connectedAnchorSet_))
            j.connectedAnchor_ = fromB2(cb->GetLocalPoint(ob->GetWorldPoint(toB2(j.anchor_))));
        // Own angle less connected angle: 90 and 30 degrees give 60, stored in radians.
        rec.referenceAngle = ob->GetAngle() - cb->GetAngle();
        rec.configured = true;
    }
    if (auto* spring = dynamic_cast<SpringJoint2D*>(&j))
        rec.joint = makeSpring(world, *spring, cb, ob);
    else if (auto* hinge = dynamic_cast<HingeJoint2D*>(&j))
        rec.joint = makeHinge(world, *hinge, rec, cb, ob);
    if (!rec.joint) return false;
    rec.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&rec);
    return true;
}

void Physics2DWorld::Impl::applyJointSettings(Joint2DRecord& rec) {
    if (!rec.joint) return;
    // The component's type decides which Box2D joint type the cast may assume, matching the choice
    // in createJoint().
    if (const auto* spring = dynamic_cast<const SpringJoint2D*>(rec.comp))
        applySpring(*spring, *static_cast<b2DistanceJoint*>(rec.joint));
    else if (const auto* hinge = dynamic_cast<const HingeJoint2D*>(rec.comp))
        applyHinge(*hinge, *static_cast<b2RevoluteJoint*>(rec.joint));
}

void Physics2DWorld::Impl::SayGoodbye(b2Joint* joint) {
    // Box2D is already freeing this joint along with a body, so only the pointer is dropped; the
    // record belongs to the component until removeJoint().
    if (auto* rec = reinterpret_cast<Joint2DRecord*>(joint->GetUserData().pointer)) rec->joint = nullptr;
}

}  // namespace fd
