// The runner's pointer commands: the steps of a scripted drag or pinch and
// the wheel, sent through the same routing as the window's mouse and
// fingers, so the UI takes a press on a button before any view sees it.
#pragma once
#include <string_view>

#include "app/script.hpp"

namespace fd {

class Runtime;

bool isPointerVerb(std::string_view verb);
void applyPointerCommand(const ScriptCommand& c, Runtime& rt);

}  // namespace fd
