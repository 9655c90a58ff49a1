// A scene object: name, tag, labels, active flag, parent and ordered
// children, a transform and its components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    const std::vector<std::string>& labels() const { return labels_; }
    void addLabel(std::string l);
    bool hasLabel(std::string_view l) const;

    // Active flag of this object alone, and active in the hierarchy (it and
    // every ancestor active). Inactive objects get no callbacks.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    void show() { setActive(true); }
    void hide() { setActive(false); }
    bool pendingRemoval() const { return removed_; }

    // Hierarchy. setParent keeps the world transform when keepWorld is true.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    void setParent(Object* p, bool keepWorld = true);
    // Moves this object after its siblings: drawn over them, found after them.
    void setLastSibling();
    // Moves this object before its siblings: drawn under them, found first.
    void setFirstSibling();
    // First descendant with this name, depth first, children in order.
    Object* findChild(std::string_view name) const;

    // Local transform.
    const Vec3& localPosition() const { return localPos_; }
    const Quat& localRotation() const { return localRot_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEuler(const Vec3& deg) { setLocalRotation(Quat::euler(deg)); }
    Vec3 localEuler() const { return localRot_.eulerAngles(); }
    void setLocalScale(const Vec3& s);

    // World transform, kept until the object or one of its parents moves.
    Vec3 position() const { return worldPose().position; }
    Quat rotation() const { return worldPose().rotation; }
    Vec3 lossyScale() const { return worldPose().scale; }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 euler() const;
    void setEuler(const Vec3& deg) { setRotation(Quat::euler(deg)); }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return rotation().inverse() * world; }
    void translate(const Vec3& d) { setPosition(position() + d); }
    // A number that changes each time the world pose is worked out anew
    // (after the object or a parent moved) and never comes back: the same
    // number means the same world pose.
    uint64_t poseVersion() const {
        worldPose();
        return poseVersion_;
    }

    // Components.
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        static_cast<Component&>(ref).stepHooks_ = stepHooksOf<T>();
        attach(std::move(c));
        return ref;
    }
    // The first component of type T (the answer per type is kept until the
    // object's components change).
    template <class T>
    T* get() const {
        const std::type_info* type = &typeid(T);
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        T* p = nullptr;
        for (const auto& c : components_)
            if ((p = dynamic_cast<T*>(c.get()))) break;
        found_.push_back({type, p});
        return p;
    }
    template <class T>
    T* getInChildren() const {
        if (auto* p = get<T>()) return p;
        for (Object* ch : children_)
            if (auto* p = ch->getInChildren<T>()) return p;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (Object* ch : children_) ch->getAllInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation on every component of this object that has it.
    // Returns true if any component took it.
    bool sendMessage(std::string_view operation);
    // Starts the timed sequence `operation` on this object after `delay`
    // seconds of scaled time (run once).
    void invokeLater(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float period);
    void cancelInvokes();

private:
    friend class Scene;
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // World position, rotation and scale: worked out from the parent's when
    // stale, then kept. A kept pose's parent is kept too, so a stale object
    // has only stale descendants.
    const Pose& worldPose() const {
        if (!worldKept_) keepWorldPose();
        return world_;
    }
    void keepWorldPose() const;
    // The local transform of this object changed or it moved to another
    // parent: its world pose and its descendants' go stale.
    void moved();
    void attach(std::unique_ptr<Component> c);
    void detachFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::string> labels_;
    bool active_ = true;
    bool removed_ = false;
    bool awake_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    mutable Pose world_{};
    mutable uint64_t poseVersion_ = 0;
    mutable Vec3 worldEuler_{};
    mutable bool worldKept_ = false;
    mutable bool eulerKept_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    struct Found {
        const std::type_info* type;
        void* component;  // a T* for that type, or null
    };
    mutable std::vector<Found> found_;
};

}  // namespace fd
