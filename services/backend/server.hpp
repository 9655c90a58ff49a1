// The online backend: login with a custom identifier, statistics and
// leaderboards, display names, user data and analytics events, as JSON
// over HTTP (docs/backend_api.md). The game embeds it when no backend
// address is configured; fiftydrag-backend runs it on its own.
#pragma once

#include <memory>
#include <string>

namespace backend {

struct Settings {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0 = any free port
    std::string sqlitePath;       // the SQLite engine's file (default engine)
    std::string postgresUrl;      // when not empty: the PostgreSQL engine
    std::string hashSecret;       // HMAC key for the custom identifiers (a setting, never built in)
    int requestsPerMinute = 120;  // per ticket
    int ticketSeconds = 3600;
};

class Server {
public:
    explicit Server(Settings settings);
    ~Server();                    // stops
    bool start();                 // binds and serves on its own thread; false with error() on failure
    int port() const;
    void stop();
    const std::string& error() const;

private:
    struct Running;
    Settings settings_;
    std::unique_ptr<Running> running_;
    int port_ = 0;
    std::string error_;
};

}  // namespace backend
