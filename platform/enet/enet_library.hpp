// ENet set up once for the process (the rooms server and its clients share
// it) and taken down at exit.
#pragma once

namespace fd::rooms {

// False when ENet could not be set up.
bool enetLibrary();

}  // namespace fd::rooms
