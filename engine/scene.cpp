/*
 * Keeps one scene's object tree and drives its components from creation to removal. objects_ owns
 * the objects, while roots_, the child lists and the queues hold plain pointers that must be
 * purged before an object is freed. An object made during a build waits in pendingAwake_; its
 * components then wait in pendingStart_, and those with step hooks are called from physicsStep and
 * frameUpdate once started. remove and removeComponent only mark and queue, and flushRemovals does
 * the freeing. Kept lookups and hook lists are trusted only while version_ is unchanged, so a
 * structural edit must call structureChanged.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace fd {

Scene::Scene(Runtime& rt, int index, std::string name) : rt_(&rt), index_(index), name_(std::move(name)) {}

// Harmless after an explicit destroyAll, since the lists are empty by then.
Scene::~Scene() { destroyAll(); }

Object& Scene::create(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    // A parent that belongs to another scene is ignored and the object becomes a root here, so no
    // tree spans two scenes.
    if (parent && parent->scene_ == this) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    // Inside a build the created callbacks wait until the whole group exists. Outside one the
    // object is awake at once, before it has any component.
    if (buildDepth_ > 0)
        pendingAwake_.push_back(&o);
    else
        o.awake_ = true;
    structureChanged();
    return o;
}

void Scene::build(const std::function<void(Scene&)>& fn) {
    // A depth rather than a flag, because a builder may instantiate templates. With a template
    // inside a scene build the depth goes 1, 2, 1, 0, and awakeAll runs only at 0.
    ++buildDepth_;
    fn(*this);
    --buildDepth_;
    if (buildDepth_ == 0) awakeAll();
}

Object* Scene::instantiate(std::string_view templateName, const Vec3& pos, const Quat& rot) {
    const auto* t = rt_->findTemplate(templateName);
    if (!t) return nullptr;
    ++buildDepth_;
    Object& root = (*t)(*this);
    // Placed before awakeAll, so the created callbacks already see the final position and
    // rotation.
    root.setPosition(pos);
    root.setRotation(rot);
    --buildDepth_;
    if (buildDepth_ == 0) awakeAll();
    return &root;
}

void Scene::awake(Object& o) {
    o.awake_ = true;
    // Indexed, with the size read each round, because a created callback may add components to
    // this same object. As the object is already awake, such a component can get its callback on
    // attachment, and createdCalled_ keeps this loop from calling it twice.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->createdCalled_) continue;
        componentAttached(*c);
    }
}

void Scene::componentAttached(Component& c) {
    structureChanged();
    // Flagged and queued before the callback, so that code run from onCreated finds the component
    // already registered and cannot have it created again.
    c.createdCalled_ = true;
    pendingStart_.push_back(&c);
    c.onCreated();
}

void Scene::awakeAll() {
    // Created callbacks may build more objects: take the list in rounds.
    while (!pendingAwake_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingAwake_);
        for (Object* o : batch)
            if (!o->removed_) awake(*o);
    }
}

void Scene::startPending() {
    if (!systemsStarted_) {
        // The first frame of the scene: services that build from the whole
        // scene (a navigation mesh) do it once everything exists.
        systemsStarted_ = true;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneStarted();
    }
    // Skips the scan when the last one found nothing able to start and the structure is the same.
    // If all waiting components are not live at version 41, each call returns here until the
    // version reaches 42.
    if (pendingStart_.empty() || pendingCheckedAt_ == version_) return;
    const unsigned long long checked = version_;
    std::vector<Component*> batch;
    // Components attached by a start callback land in the emptied pendingStart_ and wait for the
    // next call. Pointers in the batch stay valid meanwhile because remove only marks.
    batch.swap(pendingStart_);
    std::vector<Component*> later;
    for (Component* c : batch) {
        if (c->object_->removed_) continue;
        if (!c->live()) {
            later.push_back(c);
            continue;
        }
        c->started_ = true;
        // started_ is one of the conditions in collectLive, so the hook lists must be rebuilt to
        // include this component.
        structureChanged();
        c->onStart();
    }
    // Those still waiting go ahead of the ones queued during the callbacks, which keeps the start
    // order equal to the creation order.
    pendingStart_.insert(pendingStart_.begin(), later.begin(), later.end());
    // Nothing started and nothing changed: the rest wait for a change.
    pendingCheckedAt_ = version_ == checked ? checked : ~0ull;
}

void Scene::forEachObject(const std::function<void(Object&)>& fn) const {
    // Pushing in reverse makes the stack pop in forward order: roots A and B with A's child A1 are
    // visited as A, A1, B. Children are read after fn returns, so fn may add children to the
    // object it is given but must not free it.
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::collectLive(std::vector<Component*>& out, unsigned hook) const {
    out.clear();
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Skipping the object also skips its subtree, so an inactive parent silences its children
        // whatever their own flags say.
        if (!o->active_ || o->removed_) continue;
        for (const auto& c : o->components_)
            if ((c->stepHooks_ & hook) && c->enabled_ && c->started_ && !c->removed_) out.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

template <class F>
void Scene::forEachLiveComponent(HookList& cache, unsigned hook, F&& fn) {
    // A snapshot of the live components taken before the first call: the
    // callbacks may create, remove or reorder objects. The snapshot is kept
    // for the next step while the structure stays the same; once a callback
    // changes it, each component left is checked before it is called. A
    // pass started from inside a callback takes a snapshot of its own.
    std::vector<Component*> own;
    const bool shared = !cache.inUse;
    std::vector<Component*>& list = shared ? cache.list : own;
    if (!shared || cache.version != version_) {
        collectLive(list, hook);
        if (shared) cache.version = version_;
    }
    // Releases the cache when the pass ends, even by an exception. A nested pass holds null here,
    // so it cannot release the list that the outer pass is still walking.
    struct InUse {
        HookList* cache;
        ~InUse() {
            if (cache) cache->inUse = false;
        }
    } inUse{shared ? &cache : nullptr};
    cache.inUse = true;
    const unsigned long long snapshot = version_;
    for (Component* c : list)
        if (version_ == snapshot || c->live()) fn(*c);
}

// The reference points at the kept list, which the next rebuild for the same type overwrites, so
// callers should copy from it or use it at once. cast must yield the T* itself as void*, because
// the callers cast straight back to T*.
const std::vector<void*>& Scene::componentsOf(const std::type_info& type, void* (*cast)(Component*)) const {
    TypeList& t = typeLists_[std::type_index(type)];
    if (t.version == version_) return t.found;
    t.found.clear();
    forEachObject([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (void* p = cast(c.get())) t.found.push_back(p);
    });
    t.version = version_;
    return t.found;
}

void Scene::physicsStep(float dt) {
    forEachLiveComponent(physicsList_, kPhysicsStepHook, [](Component& c) { c.onPhysicsStep(); });
    // Every system finishes simulating before the first contact is delivered, so a contact
    // callback sees all of them at the same step.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->simulate(dt);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->deliverContacts();
    flushRemovals();
}

void Scene::frameUpdate(float dt) {
    // No removals are flushed here: an object removed by an update stays allocated until a later
    // flushRemovals.
    forEachLiveComponent(updateList_, kUpdateHook, [dt](Component& c) { c.onUpdate(dt); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameUpdate(dt);
}

void Scene::invoke(Object& target, std::string_view operation, float delay, float period) {
    // A negative delay counts as 0, and a period of zero or less is stored as -1, meaning run
    // once. At time 10, delay 2 and period 0.5 fall due at 12, 12.5, 13 and so on.
    sequences_.push_back({&target, std::string(operation), time_ + std::max(0.0f, delay),
                          period > 0 ? static_cast<double>(period) : -1.0, sequenceOrder_++});
}

void Scene::cancelInvokes(const Object& target) {
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [&](const Sequence& s) { return s.target == &target; }),
                     sequences_.end());
}

void Scene::runDueSequences() {
    for (;;) {
        // Earliest due first; equal times in the order they were started.
        auto it = std::min_element(sequences_.begin(), sequences_.end(), [](const Sequence& a, const Sequence& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // The small tolerance keeps rounding in the summed clock from pushing a sequence to the
        // next frame. The search restarts after each run because an operation may start or cancel
        // sequences; one started with no delay runs in this same call.
        if (it == sequences_.end() || it->due > time_ + 1e-9) return;
        Sequence s = *it;
        sequences_.erase(it);
        // Queued again before the operation runs, so that the operation can cancel its own
        // repeats. Counting from the due time avoids drift and catches up: due 10.5 with period
        // 0.5 at time 11.2 runs for 10.5 and 11.0, leaving 11.5.
        if (s.period > 0) sequences_.push_back({s.target, s.operation, s.due + s.period, s.period, sequenceOrder_++});
        if (!s.target->removed_) s.target->sendMessage(s.operation);
    }
}

void Scene::remove(Object* obj) {
    if (!obj || obj->removed_ || obj->scene_ != this) return;
    structureChanged();
    std::vector<Object*> stack{obj};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->removed_ = true;
        for (Object* ch : o->children_) stack.push_back(ch);
    }
    // Only the top of the subtree is queued, as destroy walks down from it. A child removed
    // earlier stands ahead of its parent in the queue and is detached by the time the parent's
    // turn comes.
    removals_.push_back(obj);
}

void Scene::removeComponent(Component* c) {
    if (!c || c->removed_ || !c->object_ || c->object_->scene_ != this) return;
    c->removed_ = true;
    structureChanged();
    componentRemovals_.push_back(c);
}

void Scene::destroy(Object* root) {
    structureChanged();
    std::vector<Object*> subtree;
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Object* ch : o->children_) stack.push_back(ch);
    }
    // All callbacks run before anything is detached or freed, so they can still reach their parent
    // and the rest of the subtree. Components that never got onCreated get no onRemoved.
    for (Object* o : subtree)
        for (const auto& c : o->components_)
            if (c->createdCalled_) c->onRemoved();
    root->detachFromParent();
    auto doomed = [&](const Object* o) { return std::find(subtree.begin(), subtree.end(), o) != subtree.end(); };
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [&](const Sequence& s) { return doomed(s.target); }),
                     sequences_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [&](const Component* c) { return doomed(c->object_); }),
                        pendingStart_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), doomed), pendingAwake_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](const std::unique_ptr<Object>& o) { return doomed(o.get()); }),
                   objects_.end());
    // A second change is needed because a removal callback may have done a lookup after the first
    // one, and that kept answer could point to an object just freed.
    structureChanged();
}

void Scene::flushRemovals() {
    // Components go before objects, since a queued object may own a queued component and freeing
    // it first would leave a dangling pointer in the batch. The loop repeats because onRemoved may
    // queue further removals.
    while (!componentRemovals_.empty()) {
        std::vector<Component*> batch;
        batch.swap(componentRemovals_);
        for (Component* c : batch) {
            Object* o = c->object_;
            if (c->createdCalled_) c->onRemoved();
            pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
            o->found_.clear();
            structureChanged();
        }
    }
    while (!removals_.empty()) {
        std::vector<Object*> batch;
        batch.swap(removals_);
        for (Object* o : batch) destroy(o);
    }
}

void Scene::destroyAll() {
    structureChanged();
    for (auto& o : objects_)
        for (const auto& c : o->components_)
            if (c->createdCalled_) c->onRemoved();
    sequences_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    removals_.clear();
    componentRemovals_.clear();
    roots_.clear();
    // Components first (they may still talk to their systems), then systems.
    for (auto& o : objects_) {
        o->components_.clear();
        o->found_.clear();
    }
    objects_.clear();
    foundSystems_.clear();
    systems_.clear();
    // Destructors run since the last clear may have looked up a system and filled the list again.
    foundSystems_.clear();
    structureChanged();
}

namespace {
Object* findIn(const std::vector<Object*>& list, std::string_view name, bool activeOnly) {
    for (Object* o : list) {
        // Testing the object's own flag is enough, because the search never descends below an
        // inactive object.
        if (activeOnly && !o->activeSelf()) continue;
        if (o->name() == name) return o;
        if (Object* d = findIn(o->children(), name, activeOnly)) return d;
    }
    return nullptr;
}
}  // namespace

Object* Scene::findKept(std::string_view name, bool activeOnly) const {
    if (foundByNameAt_ != version_) {
        foundActive_.clear();
        foundAny_.clear();
        foundByNameAt_ = version_;
    }
    FoundByName& found = activeOnly ? foundActive_ : foundAny_;
    if (auto it = found.find(name); it != found.end()) return it->second;
    Object* o = findIn(roots_, name, activeOnly);
    // A miss is kept too, as null, so asking repeatedly for an absent name costs no walk until the
    // structure changes.
    found.emplace(std::string(name), o);
    return o;
}

Object* Scene::find(std::string_view name) const { return findKept(name, true); }
Object* Scene::findIncludingInactive(std::string_view name) const { return findKept(name, false); }

std::vector<Object*> Scene::findAllWithLabel(std::string_view label) const {
    std::vector<Object*> out;
    forEachObject([&](Object& o) {
        if (o.activeInHierarchy() && o.hasLabel(label)) out.push_back(&o);
    });
    return out;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachObject([&](Object& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

// Unlike find, this keeps no answer and walks the whole scene on each call, even when the first
// object matches.
Object* Scene::findWithLabel(std::string_view label) const {
    auto v = findAllWithLabel(label);
    return v.empty() ? nullptr : v.front();
}

Object* Scene::findWithTag(std::string_view tag) const {
    auto v = findAllWithTag(tag);
    return v.empty() ? nullptr : v.front();
}

}  // namespace fd
