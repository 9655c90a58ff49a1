// The rooms client on ENet (platform/rooms.hpp). The app makes it; the game
// reaches it through roomsClient(runtime).
#pragma once
#include <memory>

#include "platform/rooms.hpp"

namespace fd {

class Runtime;

// `rt` loads the scenes the room's master loads for everyone.
std::unique_ptr<RoomsClient> createEnetRoomsClient(Runtime& rt, RoomsConfig config);

}  // namespace fd
