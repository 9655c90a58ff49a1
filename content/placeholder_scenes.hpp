/*
 * Declares the builder of a scene that has no content yet.
 */
#pragma once

namespace fd {

class Scene;

void buildPlaceholderScene(Scene& s, const char* rootName);

}  // namespace fd
