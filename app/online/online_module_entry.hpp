// The names the online module exports and the game's loader looks up.
#pragma once
#include <string>

namespace backend {
struct Settings;
}
namespace fd {
class Backend;
class MainQueue;
class RunningBackend;
struct HttpBackendSettings;
}  // namespace fd

// Bumped whenever an entry's signature or the types passed change, so a
// module left over from another build is refused rather than called.
#define FD_ONLINE_MODULE_VERSION 1

extern "C" {
int fd_online_module_version();
// An owned HTTP client answering on `queue`; it takes `settings` over.
fd::Backend* fd_online_module_http_backend(fd::MainQueue* queue, fd::HttpBackendSettings* settings);
// An owned running server, or nullptr with `error` when it did not start.
fd::RunningBackend* fd_online_module_backend_server(const backend::Settings* settings, std::string* error);
}
