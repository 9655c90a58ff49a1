// The online race's rooms for the game executable: the ENet client, joined
// to the server at --rooms HOST:PORT, or, without it, to a rooms server the
// game starts in its own process on the loopback the first time the online
// race connects (port 47650, or any free one when that is taken; a log line
// names it, for a second copy's --rooms).
#pragma once
#include <memory>
#include <string>

#include "platform/rooms.hpp"

namespace fd {

class Runtime;

inline constexpr int kLocalRoomsPort = 47650;

std::unique_ptr<RoomsAttachment> attachGameRooms(Runtime& rt, const std::string& address);

}  // namespace fd
