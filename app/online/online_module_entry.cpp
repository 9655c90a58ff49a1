// The online module's entries: the backend's HTTP client and the backend
// server, handed to the executable that opened the module.
#include "app/online/online_module_entry.hpp"

#include "app/online/backend_server.hpp"
#include "platform/http/http_backend.hpp"

#define FD_EXPORT __attribute__((visibility("default")))

extern "C" {

FD_EXPORT int fd_online_module_version() { return FD_ONLINE_MODULE_VERSION; }

FD_EXPORT fd::Backend* fd_online_module_http_backend(fd::MainQueue* queue, fd::HttpBackendSettings* settings) {
    return fd::createHttpBackend(*queue, std::move(*settings)).release();
}

FD_EXPORT fd::RunningBackend* fd_online_module_backend_server(const backend::Settings* settings,
                                                              std::string* error) {
    return fd::startBackendServer(*settings, *error).release();
}
}
