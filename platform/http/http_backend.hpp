// The backend over HTTP/1.1 (cpp-httplib): one worker thread sends the
// requests in order, each with connect, read and write timeouts, and posts
// its answer to the main loop. Only app/ and the tests include this.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.hpp"

namespace fd {

class MainQueue;

struct HttpBackendSettings {
    // Gives the base address ("http://127.0.0.1:8080") on the worker
    // thread before the first request that needs it, so whatever it does
    // (starting a server in the same process) holds no frame up. An empty
    // answer fails that request with `error` and is asked again next time.
    std::function<std::string(std::string& error)> address;
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
};

std::unique_ptr<Backend> createHttpBackend(MainQueue& mainLoop, HttpBackendSettings settings);

}  // namespace fd
