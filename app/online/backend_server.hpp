// The backend server the game runs in its own process when no --backend
// address is given. It lives in the online module (moped_online.so, with
// the HTTP client): the game opens it the first time it talks to a
// backend, so a run that never does maps none of its libraries. The tests
// and benchmarks link the same code in (backend_server.cpp) instead of
// the game's loader (online_loader.cpp).
#pragma once
#include <memory>
#include <string>

#include "services/backend/server.hpp"

namespace fd {

// A server serving on its own thread; it stops when this goes.
class RunningBackend {
public:
    virtual ~RunningBackend() = default;
    virtual int port() const = 0;
};

// Starts a server with `settings`: nullptr, with the reason in `error`,
// when it does not start.
std::unique_ptr<RunningBackend> startBackendServer(const backend::Settings& settings, std::string& error);

}  // namespace fd
