// A lobby directory kept in Redis, shared by every rooms server that names
// the same Redis: one hash, "fiftydrag:rooms", with a field per room
// ("HOST:PORT#id") holding its players, limit, flags and name.
#pragma once
#include <memory>
#include <string>

#include "services/rooms/lobby_directory.hpp"

namespace fd::rooms {

// Connects to Redis at "HOST:PORT"; null with `error` set when it cannot.
std::shared_ptr<LobbyDirectory> connectRedisDirectory(const std::string& address, std::string& error);

}  // namespace fd::rooms
