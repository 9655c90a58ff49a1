// Scenes whose content has not been built yet: each holds a camera and a
// root named after the scene, so that loads and lookups behave as they will.
#include "content/placeholder_scenes.hpp"

#include "engine/runtime.hpp"

namespace fd {

void buildPlaceholderScene(Scene& s, const char* rootName) {
    s.create("Main Camera").setPosition({0, 2, -6});
    s.create(rootName);
}

}  // namespace fd
