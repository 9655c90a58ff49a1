// The online backend: login with a custom identifier, statistics and
// leaderboards, display names, user data and analytics events, as JSON
// over HTTP (docs/backend_api.md). The game embeds it when no backend
// address is configured; fiftydrag-backend runs it on its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace backend {

// What replaying a run gave: the statistic it counts for and its value, as
// the game uploads it (times as negative milliseconds).
struct RunVerdict {
    std::string statistic;
    int64_t value = 0;
};
// Replays a run file's text; false with the reason when it is refused.
using RunVerifier = std::function<bool(const std::string& runText, RunVerdict& verdict, std::string& why)>;

// The verifier a server uses when its settings name none (the game's
// simulation installs one into the backend program it is linked with).
void setDefaultRunVerifier(RunVerifier verifier);
const RunVerifier& defaultRunVerifier();

struct Settings {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0 = any free port
    std::string sqlitePath;       // the SQLite engine's file (default engine)
    std::string postgresUrl;      // when not empty: the PostgreSQL engine
    std::string hashSecret;       // HMAC key for the custom identifiers (a setting, never built in)
    int requestsPerMinute = 120;  // per ticket
    int ticketSeconds = 3600;
    // Checks uploaded runs (POST /v1/verified_runs); empty: the default
    // verifier, and without one the server takes no runs.
    RunVerifier verifyRun;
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
