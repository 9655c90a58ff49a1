// Holding the ridden moped still for a pause and letting it go again: the
// moped stops counting, its component and its first child are switched
// off and its body is held; on resume the reverse. The back key's pause
// and the options panel's pause and resume both use it.
#pragma once

namespace fd {

class Object;

void holdMopedForPause(Object& moped);
void releaseMopedAfterPause(Object& moped);

}  // namespace fd
