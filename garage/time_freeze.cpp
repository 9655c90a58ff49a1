/*
 * Sets the global time scale to 0 on creation and never restores it, so whatever resumes play must
 * set it again.
 */
#include "garage/time_freeze.hpp"

#include "engine/runtime.hpp"

namespace fd {

void TimeFreeze::onCreated() { runtime().time().timeScale = 0; }

}  // namespace fd
