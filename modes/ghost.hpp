// Ghost: the mark on the time attack's ghost, the see-through moped and
// rider that replays the best lap. It has no colliders and no riding of its
// own: the time attack moves it along the saved path.
#pragma once
#include "engine/component.hpp"

namespace fd {

class Ghost : public Component {};

}  // namespace fd
