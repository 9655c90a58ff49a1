// Small lookups the garage components share: a component on the scene
// object of a name (nullptr when the object or the component is missing),
// and showing one variant among a mount's children.
#pragma once
#include <string_view>

#include "engine/scene.hpp"

namespace fd {

template <class T>
T* findOn(Scene& scene, std::string_view objectName) {
    Object* o = scene.find(objectName);
    return o ? o->get<T>() : nullptr;
}

// Shows child `shown` of `parent` and hides its other children first..last.
// False when the object or one of those children is missing.
inline bool showOnlyChild(Object* parent, int shown, int first, int last) {
    if (!parent) return false;
    for (int i = first; i <= last; ++i) {
        Object* c = parent->child(static_cast<size_t>(i));
        if (!c) return false;
        c->setActive(i == shown);
    }
    return true;
}

}  // namespace fd
