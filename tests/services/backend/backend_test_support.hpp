// What the backend's tests share: a throwaway PostgreSQL database, a
// running server on either engine, and a small JSON client.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "services/backend/server.hpp"

namespace backend_test {

enum class Engine { Sqlite, Postgres };
std::string engineName(Engine engine);

// A scratch folder removed with the object.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    std::string path;
};

// A new empty database on the test cluster: the one scripts/test.sh
// started (FD_TEST_POSTGRES names its folder), or one this process starts
// for itself and stops at exit. Empty url() when PostgreSQL 15 is not
// installed; any other failure to get one fails the test.
class PostgresDatabase {
public:
    PostgresDatabase();
    const std::string& url() const { return url_; }
    static bool installed();

private:
    std::string url_;
};

constexpr const char* kSecret = "test-secret-0123456789abcdef";

// Settings for a server on `engine`, its database in `dir` (SQLite) or in
// `postgresUrl`.
backend::Settings settingsFor(Engine engine, const std::string& dir, const std::string& postgresUrl);

struct Reply {
    int status = 0;  // 0 when the request got no answer
    nlohmann::json body;
};

class Client {
public:
    explicit Client(int port);
    Reply get(const std::string& path, const std::string& ticket = "");
    Reply post(const std::string& path, const std::string& body, const std::string& ticket = "");
    Reply post(const std::string& path, const nlohmann::json& body, const std::string& ticket = "") {
        return post(path, body.dump(), ticket);
    }
    // Logs in (creating the account) and returns the ticket.
    std::string login(const std::string& customId);

private:
    httplib::Client http_;
};

// The process's output and exit of running a command line to its end.
struct CommandResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};
CommandResult runCommand(const std::string& commandLine);

}  // namespace backend_test

namespace backend_test {

// A fiftydrag-backend process on a free port of 127.0.0.1, stopped (TERM,
// then KILL) with the object.
class BackendProcess {
public:
    // `args` after the executable; `secret` goes in FD_BACKEND_SECRET.
    BackendProcess(const std::vector<std::string>& args, const std::string& secret);
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;
    // The port it listens on, or 0 when it did not say within 20 s.
    int port() const { return port_; }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string output_;
};

}  // namespace backend_test
