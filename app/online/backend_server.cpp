/*
 * Builds a backend server inside this process and hands it out only once it has started.
 */
#include "app/online/backend_server.hpp"

namespace fd {
namespace {

class ServerInThisProcess final : public RunningBackend {
public:
    explicit ServerInThisProcess(const backend::Settings& settings) : server(settings) {}
    int port() const override { return server.port(); }

    backend::Server server;
};

}  // namespace

std::unique_ptr<RunningBackend> startBackendServer(const backend::Settings& settings, std::string& error) {
    auto running = std::make_unique<ServerInThisProcess>(settings);
    if (!running->server.start()) {
        // Copied out before the return, because returning nullptr destroys the server that gave
        // the reason.
        error = running->server.error();
        return nullptr;
    }
    return running;
}

}  // namespace fd
