// The backend in the game's own process, so the rankings, the name and the
// coin backup work on a fresh machine without a server: it binds a free
// loopback port and keeps its SQLite file (and the key it makes for the
// identifiers' hashes) next to the save store.
#include <mutex>

#include "app/backend_services.hpp"

#if __has_include("services/backend/server.hpp")
#include "app/online/backend_server.hpp"
#include "app/run_check.hpp"
#define FD_HAS_EMBEDDED_BACKEND 1
#endif

namespace fd {

struct EmbeddedBackend::Impl {
    std::string folder;
    std::mutex mutex;
    std::string address;
#ifdef FD_HAS_EMBEDDED_BACKEND
    std::unique_ptr<RunningBackend> server;
#endif
};

EmbeddedBackend::EmbeddedBackend(std::string folder) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
}

EmbeddedBackend::~EmbeddedBackend() = default;

std::string EmbeddedBackend::address(std::string& error) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->address.empty()) return impl_->address;
#ifdef FD_HAS_EMBEDDED_BACKEND
    backend::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = 0;
    settings.sqlitePath = impl_->folder + "/fiftydrag-backend.db";
    // Uploaded runs are replayed by a copy of the game of their own.
    settings.verifyRun = checkRunInChildProcess;
    // The server makes its own key beside its database at its first start.
    std::string why;
    auto server = startBackendServer(settings, why);
    if (!server) {
        error = "the game's own backend did not start: " + why;
        return {};
    }
    impl_->address = "http://127.0.0.1:" + std::to_string(server->port());
    impl_->server = std::move(server);
    return impl_->address;
#else
    error = "this build has no backend of its own; start the game with --backend http://HOST:PORT";
    return {};
#endif
}

}  // namespace fd
