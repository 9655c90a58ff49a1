// A lobby directory kept in Redis, shared by every rooms server that names
// the same Redis: one hash, "fiftydrag:rooms", with a field per room
// ("HOST:PORT#id") holding its players, limit, flags and name; and a key
// per live server, "fiftydrag:server:HOST:PORT", that lapses unless the
// server says it is alive again within `aliveMs`.
#pragma once
#include <memory>
#include <string>

#include "services/rooms/lobby_directory.hpp"

namespace fd::rooms {

// Connects to Redis at "HOST:PORT"; null with `error` set when it cannot.
constexpr int kServerAliveMs = 15000;
std::shared_ptr<LobbyDirectory> connectRedisDirectory(const std::string& address, std::string& error,
                                                      int aliveMs = kServerAliveMs);

}  // namespace fd::rooms
