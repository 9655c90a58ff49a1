#include "menus/step_aside.hpp"

#include <cmath>

#include "engine/scene.hpp"

namespace fd {
namespace {

// Any component of the object stands for it: windows are never removed,
// and the handle says so if one ever is.
Component* anyComponent(Object* o) { return o && !o->components().empty() ? o->components().front().get() : nullptr; }

bool inView(const Object& o) {
    const Vec3 p = o.localPosition();
    return o.activeInHierarchy() && std::fabs(p.x) < StepAside::kFar &&
           std::fabs(p.y) < StepAside::kFar;
}

}  // namespace

void StepAside::onStart() {
    for (const std::string& name : windows)
        if (Component* c = anyComponent(scene().findIncludingInactive(name))) windows_.emplace_back(c);
    for (const std::string& name : covered)
        if (Object* o = scene().findIncludingInactive(name); Component* c = anyComponent(o))
            covered_.push_back({Handle<Component>(c), o->localPosition()});
}

void StepAside::onUpdate(float) {
    bool open = false;
    for (const Handle<Component>& w : windows_)
        if (Component* c = w.get(); c && inView(c->object())) open = true;
    if (open == aside_) return;
    aside_ = open;
    // Each comes back to where it was when it stepped aside, unless
    // something else moved it meanwhile (an offer hidden, say).
    const Vec3 aside{kFar * 2, 0, 0};
    for (Covered& item : covered_) {
        Component* c = item.on.get();
        if (!c) continue;
        Object& o = c->object();
        if (open) {
            item.home = o.localPosition();
            o.setLocalPosition(item.home + aside);
        } else if (o.localPosition() == item.home + aside) {
            o.setLocalPosition(item.home);
        }
    }
    if (onChange) onChange(open);
}

}  // namespace fd
