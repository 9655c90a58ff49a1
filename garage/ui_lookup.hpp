// Small lookups the garage components share: a component on the scene
// object of a name, nullptr when the object or the component is missing.
#pragma once
#include <string_view>

#include "engine/scene.hpp"

namespace fd {

template <class T>
T* findOn(Scene& scene, std::string_view objectName) {
    Object* o = scene.find(objectName);
    return o ? o->get<T>() : nullptr;
}

}  // namespace fd
