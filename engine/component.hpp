// The base of every game component. The runtime calls these hooks on the
// main loop in the order documented in engine/runtime.hpp.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/math.hpp"

namespace fd {

class Object;
class Scene;
class Runtime;

// A new contact or trigger entry, delivered once per new touch after the
// physics step, to the components of both objects.
struct Contact {
    Object* other = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float relativeSpeed = 0;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle hooks.
    virtual void onCreated() {}            // the object (and its template) is built
    virtual void onStart() {}              // before the component's first frame
    virtual void onUpdate(float /*dt*/) {} // once per frame, frame time
    virtual void onPhysicsStep() {}        // every 0.02 s of scaled time
    virtual void onContact(const Contact&) {}
    virtual void onTrigger(const Contact&) {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onRemoved() {}

    // Operations callable by name (buttons, messages, timed sequences, the
    // script). Returns false when the component has no such operation.
    virtual bool invoke(std::string_view /*operation*/) { return false; }

    // A pointer press on the object this component sits on (buttons, toggles).
    virtual bool onClick() { return false; }
    // Text typed into the object (input fields).
    virtual bool onType(std::string_view /*text*/) { return false; }
    // The text a UI text shows, for the runner's text dump.
    virtual const std::string* uiText() const { return nullptr; }

    Object& object() const { return *object_; }
    Scene& scene() const;
    Runtime& runtime() const;
    // Whether the runtime does the work only a player sees or hears
    // (Runtime::setPresentation); a component on no object yet presents.
    bool presenting() const;

    bool enabled() const { return enabled_; }
    bool removed() const { return removed_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool live() const;

    // A token that lives as long as this component: a Handle (engine/
    // handle.hpp) keeps it weakly and so knows when the component is gone.
    std::weak_ptr<const char> lifeToken() const {
        if (!life_) life_ = std::make_shared<const char>(0);
        return life_;
    }

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    unsigned stepHooks_ = ~0u;  // see stepHooksOf
    bool enabled_ = true;
    bool started_ = false;
    bool createdCalled_ = false;
    bool removed_ = false;
    mutable std::shared_ptr<const char> life_;  // made when a handle first asks
};

// The per-step hooks a component class overrides (its own or a base's
// other than Component's). The loop calls only those: calling the empty
// default would change nothing.
enum StepHook : unsigned { kUpdateHook = 1, kPhysicsStepHook = 2 };
template <class T>
constexpr unsigned stepHooksOf() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)(float)>) h |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) h |= kPhysicsStepHook;
    return h;
}

// Dispatch helper for a component's one table of operations:
//   bool invoke(std::string_view op) override {
//       return dispatchOperation(*this, op, {{"starttii", &gamelogic::starttii}});
//   }
template <class C>
struct OperationEntry {
    const char* name;
    void (C::*member)();
};

template <class C>
bool dispatchOperation(C& self, std::string_view op, std::initializer_list<OperationEntry<C>> table) {
    for (const auto& e : table) {
        if (op == e.name) {
            (self.*(e.member))();
            return true;
        }
    }
    return false;
}

}  // namespace fd
