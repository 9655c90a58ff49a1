// A scene: the objects of one loaded level, its services (physics worlds,
// navigation) and its timed sequences. Everything here ends with the scene.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace fd {

class Runtime;

// A per-scene service stepped by the main loop (a physics world, a 2D
// world, a navigation mesh, a particle system pool). Created on demand by
// the first component that needs it: scene.system<PhysicsWorld>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's physics-step callback: advance the simulation.
    virtual void simulate(float /*dt*/) {}
    // After the simulation: deliver contact and trigger callbacks.
    virtual void deliverContacts() {}
    // Once per frame, after the components' frame updates.
    virtual void frameUpdate(float /*dt*/) {}
    // Once, at the scene's first frame, before any start callback.
    virtual void sceneStarted() {}
};

class Scene {
public:
    Scene(Runtime& rt, int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return *rt_; }
    int index() const { return index_; }
    const std::string& name() const { return name_; }

    // A new root object (or child of `parent`). Components added to it
    // before the object is awake get their created callback when the
    // surrounding build (scene builder or template) is finished.
    Object& create(std::string name, Object* parent = nullptr);
    // A template created by name at a world position and rotation; nullptr
    // when no template has that name.
    Object* instantiate(std::string_view templateName, const Vec3& pos = {}, const Quat& rot = {});
    // Marks an object and its subtree for removal at the end of the current
    // step; it keeps answering lookups until then.
    void remove(Object* obj);
    // Takes a component off its object at the end of the current step; it
    // gets no more callbacks from now on.
    void removeComponent(Component* c);

    // Lookups go over active objects in hierarchy order: roots in creation
    // order, each depth first with children in order.
    Object* find(std::string_view name) const;
    Object* findIncludingInactive(std::string_view name) const;
    std::vector<Object*> findAllWithLabel(std::string_view label) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* findWithLabel(std::string_view label) const;
    Object* findWithTag(std::string_view tag) const;
    // Every object in hierarchy order (active or not).
    void forEachObject(const std::function<void(Object&)>& fn) const;
    // Components of type T on objects active in the hierarchy, in hierarchy
    // order (and the first of them). The answer is kept until the scene's
    // structure changes, so asking every frame costs no walk.
    template <class T>
    std::vector<T*> findComponents() const {
        const std::vector<void*>& found = componentsOf(typeid(T), &castTo<T>);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found) out.push_back(static_cast<T*>(p));
        return out;
    }
    template <class T>
    T* findComponent() const {
        const std::vector<void*>& found = componentsOf(typeid(T), &castTo<T>);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    const std::vector<Object*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Services.
    template <class T>
    T& system() {
        if (T* p = findSystem<T>()) return *p;
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        systems_.push_back(std::move(s));
        foundSystems_.clear();
        return ref;
    }
    // The first system that is a T (the answer per type is kept until a
    // system is added or the systems go: the camera asks for the physics
    // world twice a frame).
    template <class T>
    T* findSystem() const {
        const std::type_info* type = &typeid(T);
        for (const FoundSystem& f : foundSystems_)
            if (f.type == type) return static_cast<T*>(f.system);
        T* p = nullptr;
        for (auto& s : systems_)
            if ((p = dynamic_cast<T*>(s.get()))) break;
        foundSystems_.push_back({type, p});
        return p;
    }

    // Timed sequences, started by name on an object, waiting in scaled time.
    void invoke(Object& target, std::string_view operation, float delay, float period = -1);
    void cancelInvokes(const Object& target);
    size_t pendingSequences() const { return sequences_.size(); }

    // Seconds of scaled time since the scene was loaded.
    double time() const { return time_; }

    // Counts every change that can alter a lookup or the components the
    // loop calls: objects made or taken away, parents, names, tags, labels,
    // active flags, and components added, enabled, started or removed.
    // Lookups and the loop's lists are kept while it stays the same.
    unsigned long long structureVersion() const { return version_; }
    void structureChanged() { ++version_; }

    // --- driven by the runtime's main loop -------------------------------
    void awakeAll();                 // created callbacks of pending objects
    void startPending();             // start callbacks before first frame
    void physicsStep(float dt);      // callbacks, simulate, contacts
    void frameUpdate(float dt);      // frame updates and system frame work
    void advanceClock(float scaledDt) { time_ += scaledDt; }
    void runDueSequences();
    // Runs a build (scene builder or template) and then the created
    // callbacks of everything it made.
    void build(const std::function<void(Scene&)>& fn);
    void flushRemovals();
    void destroyAll();

    // Called by Object when a component is attached to an awake object.
    void componentAttached(Component& c);

private:
    friend class Object;
    struct Sequence {
        Object* target;
        std::string operation;
        double due;
        double period;
        unsigned long long order;
    };
    // The live components whose class has a step hook, in hierarchy order,
    // kept between frames while the structure stays the same.
    struct HookList {
        std::vector<Component*> list;
        unsigned long long version = ~0ull;
        bool inUse = false;
    };
    struct TypeList {
        unsigned long long version = ~0ull;
        std::vector<void*> found;
    };
    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    const std::vector<void*>& componentsOf(const std::type_info& type, void* (*cast)(Component*)) const;
    void awake(Object& o);
    void destroy(Object* o);
    void collectLive(std::vector<Component*>& out, unsigned hook) const;
    template <class F>
    void forEachLiveComponent(HookList& cache, unsigned hook, F&& fn);

    Runtime* rt_;
    int index_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Object*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> removals_;
    std::vector<Component*> componentRemovals_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    struct FoundSystem {
        const std::type_info* type;
        void* system;  // a T* for that type, or null
    };
    mutable std::vector<FoundSystem> foundSystems_;
    std::vector<Sequence> sequences_;
    unsigned long long sequenceOrder_ = 0;
    double time_ = 0;
    int buildDepth_ = 0;
    bool systemsStarted_ = false;
    unsigned long long version_ = 0;
    // The version at which every component waiting to start was found not
    // live (none of them can start before the structure changes).
    unsigned long long pendingCheckedAt_ = ~0ull;
    HookList updateList_, physicsList_;
    mutable std::unordered_map<std::type_index, TypeList> typeLists_;
    // Answers of find and findIncludingInactive by name, good while the
    // structure version is the one they were found at (names, parents,
    // sibling order, active flags and removals all change it).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using FoundByName = std::unordered_map<std::string, Object*, NameHash, std::equal_to<>>;
    mutable FoundByName foundActive_, foundAny_;
    mutable unsigned long long foundByNameAt_ = ~0ull;
    Object* findKept(std::string_view name, bool activeOnly) const;
};

}  // namespace fd
