// The backend in the game's own process, so the rankings, the name and the
// coin backup work on a fresh machine without a server: it binds a free
// loopback port, keeps its SQLite file next to the save store and keys its
// identifiers with a secret of its own, made once in a file readable by
// this user only.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

#include "app/backend_services.hpp"
#include "online/installation_id.hpp"

#if __has_include("services/backend/server.hpp")
#include "services/backend/server.hpp"
#define FD_HAS_EMBEDDED_BACKEND 1
#endif

namespace fd {
namespace {

// The server's key: read, or made once. Empty when neither works.
std::string serverSecret(const std::string& path, std::string& error) {
    std::string secret;
    if (std::ifstream in(path); in && std::getline(in, secret) && secret.size() >= 32) return secret;
    secret = randomHexId() + randomHexId();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string line = secret + "\n";
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        if (fd >= 0) close(fd);
        error = "cannot write the backend's key file " + path;
        return {};
    }
    close(fd);
    return secret;
}

}  // namespace

struct EmbeddedBackend::Impl {
    std::string folder;
    std::mutex mutex;
    std::string address;
#ifdef FD_HAS_EMBEDDED_BACKEND
    std::unique_ptr<backend::Server> server;
#endif
};

EmbeddedBackend::EmbeddedBackend(std::string folder) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
}

EmbeddedBackend::~EmbeddedBackend() {
#ifdef FD_HAS_EMBEDDED_BACKEND
    if (impl_->server) impl_->server->stop();
#endif
}

std::string EmbeddedBackend::address(std::string& error) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->address.empty()) return impl_->address;
#ifdef FD_HAS_EMBEDDED_BACKEND
    backend::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = 0;
    settings.sqlitePath = impl_->folder + "/fiftydrag-backend.db";
    settings.hashSecret = serverSecret(impl_->folder + "/fiftydrag-backend.key", error);
    if (settings.hashSecret.empty()) return {};
    auto server = std::make_unique<backend::Server>(settings);
    if (!server->start()) {
        error = "the game's own backend did not start: " + server->error();
        return {};
    }
    impl_->address = "http://127.0.0.1:" + std::to_string(server->port());
    impl_->server = std::move(server);
    return impl_->address;
#else
    (void)serverSecret;
    error = "this build has no backend of its own; start the game with --backend http://HOST:PORT";
    return {};
#endif
}

}  // namespace fd
