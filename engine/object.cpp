/*
 * Keeps the scene's tree of objects, works out world poses on demand and tells components when
 * they become active or inactive. Transform setters store only local values and mark the object
 * and its descendants stale through moved(); the next read of a world value rebuilds the pose from
 * the parent chain in keepWorldPose(). Edits to names, tags, labels, flags, order, parents and
 * components are reported to the scene with structureChanged(). Timed operations are handed on to
 * the scene.
 */
#include "engine/object.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace fd {

Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }
// A component not yet attached counts as presenting; the test of object_ also keeps runtime() from
// following a null pointer.
bool Component::presenting() const { return !object_ || runtime().presenting(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->scene().structureChanged();
    // Callbacks wait until the component has been created and its object is active; before that
    // only the flag changes.
    if (!object_ || !object_->activeInHierarchy() || !createdCalled_) return;
    if (on)
        onEnabled();
    else
        onDisabled();
}

bool Component::live() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy() && !object_->pendingRemoval();
}

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Object::~Object() = default;

void Object::setName(std::string n) {
    if (n == name_) return;
    name_ = std::move(n);
    scene_->structureChanged();
}

void Object::setTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    scene_->structureChanged();
}

void Object::addLabel(std::string l) {
    if (hasLabel(l)) return;
    labels_.push_back(std::move(l));
    scene_->structureChanged();
}

bool Object::hasLabel(std::string_view l) const {
    return std::find(labels_.begin(), labels_.end(), l) != labels_.end();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

namespace {
// Goes depth first, an object's own components before its children. A child whose own flag is off
// is skipped with its whole subtree, since an ancestor's change leaves it inactive either way.
void notifyActivation(Object& o, bool on) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (on)
            c->onEnabled();
        else
            c->onDisabled();
    }
    for (Object* ch : o.children()) notifyActivation(*ch, on);
}
}  // namespace

void Object::setActive(bool on) {
    if (active_ == on) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    // Asleep or under an inactive parent, the flag flips without callbacks.
    if (!awake_ || !parentActive) {
        active_ = on;
        scene_->structureChanged();
        return;
    }
    // notifyActivation() returns at once for an object whose flag is off, so switching off must
    // notify before the flag is cleared and switching on after it is set.
    if (!on) notifyActivation(*this, false);
    active_ = on;
    scene_->structureChanged();
    if (on) notifyActivation(*this, true);
}

// Leaves the object in neither a child list nor the roots; the caller must insert it again, as
// setParent() does.
void Object::detachFromParent() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else {
        auto& v = scene_->roots_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = nullptr;
}

void Object::setParent(Object* p, bool keepWorld) {
    if (p == parent_) return;
    // The walk starts at p itself, so making an object its own parent is refused too.
    for (Object* a = p; a; a = a->parent_)
        if (a == this) return;  // no cycles
    // Read before detaching, because these values are worked out through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = p;
    if (p)
        p->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
    scene_->structureChanged();
    // Needed even without keepWorld: the local values stay the same, but under another parent they
    // give another world pose.
    moved();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 becomes a local 3; on an axis where the
        // parent's scale is 0 the world value is taken undivided.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
}

void Object::setLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end() || it + 1 == siblings.end()) return;
    // With siblings a, b, c, d, moving b gives a, c, d, b: the others keep their order.
    std::rotate(it, it + 1, siblings.end());
    scene_->structureChanged();
}

void Object::setFirstSibling() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end() || it == siblings.begin()) return;
    // With siblings a, b, c, d, moving c gives c, a, b, d.
    std::rotate(siblings.begin(), it, it + 1);
    scene_->structureChanged();
}

// A match deep below the first child wins over a direct second child of the same name.
Object* Object::findChild(std::string_view name) const {
    for (Object* ch : children_) {
        if (ch->name_ == name) return ch;
        if (Object* d = ch->findChild(name)) return d;
    }
    return nullptr;
}

void Object::setLocalPosition(const Vec3& p) {
    if (!p.finite()) return;
    localPos_ = p;
    moved();
}

void Object::setLocalRotation(const Quat& q) {
    if (!q.finite()) return;
    // Poses rely on unit rotations; a quaternion of zero length becomes the identity here.
    localRot_ = q.normalized();
    moved();
}

void Object::setLocalScale(const Vec3& s) {
    if (!s.finite()) return;
    localScale_ = s;
    moved();
}

void Object::moved() {
    if (!worldKept_) return;  // its descendants are stale already
    worldKept_ = false;
    eulerKept_ = false;
    for (Object* ch : children_) ch->moved();
}

namespace {
// Shared by all objects, so two of them never hold the same nonzero version; 0 means no pose has
// been worked out yet.
uint64_t lastPoseVersion = 0;  // scenes live on the main thread
}  // namespace

// Asking the parent for its pose first refreshes any stale ancestors, which keeps the rule moved()
// relies on: a kept pose has only kept poses above it.
void Object::keepWorldPose() const {
    if (!parent_) {
        world_ = {localPos_, localRot_, localScale_};
    } else {
        const Pose& p = parent_->worldPose();
        // The parent's scale applies first, then its rotation, then its position: under an
        // unrotated parent at x = 10 with scale 2, a local x of 1 lands at 12.
        world_ = {p.position + p.rotation * scaleEach(p.scale, localPos_), (p.rotation * localRot_).normalized(),
                  scaleEach(p.scale, localScale_)};
    }
    poseVersion_ = ++lastPoseVersion;
    worldKept_ = true;
}

Vec3 Object::euler() const {
    const Pose& p = worldPose();
    // moved() clears both flags together and the angles are kept only after the pose is, so kept
    // angles belong to the current pose.
    if (!eulerKept_) {
        worldEuler_ = p.rotation.eulerAngles();
        eulerKept_ = true;
    }
    return worldEuler_;
}

Vec3 Object::transformPoint(const Vec3& local) const {
    const Pose& p = worldPose();
    return p.position + p.rotation * scaleEach(p.scale, local);
}

// Undoes transformPoint() in reverse order, offset, rotation, scale: 12 under a parent at 10 with
// scale 2 gives 1. An axis of zero scale is left undivided.
Vec3 Object::inverseTransformPoint(const Vec3& world) const {
    const Pose& p = worldPose();
    Vec3 d = p.rotation.inverse() * (world - p.position);
    Vec3 s = p.scale;
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

void Object::setPosition(const Vec3& p) {
    if (!p.finite()) return;
    const Vec3 local = parent_ ? parent_->inverseTransformPoint(p) : p;
    if (!local.finite()) return;  // a parent scaled to nearly nothing
    localPos_ = local;
    moved();
}

void Object::setRotation(const Quat& q) {
    if (!q.finite()) return;
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRot_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    moved();
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // A kept answer may be null for a type the new component satisfies, so the answers are
    // dropped.
    found_.clear();
    scene_->structureChanged();
    if (awake_) scene_->componentAttached(ref);
}

bool Object::sendMessage(std::string_view operation) {
    bool any = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->invoke(operation)) any = true;
    return any;
}

void Object::invokeLater(std::string_view operation, float delay) { scene_->invoke(*this, operation, delay); }

void Object::invokeRepeating(std::string_view operation, float delay, float period) {
    scene_->invoke(*this, operation, delay, period);
}

void Object::cancelInvokes() { scene_->cancelInvokes(*this); }

}  // namespace fd
