/*
 * Starts ENet on the first call and gives every later caller the same remembered result.
 */
#include "platform/enet/enet_library.hpp"

#include <enet/enet.h>

#include <cstdlib>

namespace fd::rooms {

bool enetLibrary() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

}  // namespace fd::rooms
