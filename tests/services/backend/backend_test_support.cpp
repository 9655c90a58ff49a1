/*
 * Gives the backend tests their surroundings: scratch directories, PostgreSQL databases, an HTTP
 * client, and a backend running as a process of its own. Database work goes through runCommand,
 * which starts the cluster by script and creates each database with psql. A cluster named in
 * FD_TEST_POSTGRES is used if there is one; otherwise the first database asked for starts a
 * cluster that lasts until the process ends. Setup failures mostly leave an empty string or a
 * default value behind, which callers have to check.
 */
#include "tests/services/backend/backend_test_support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "services/backend/postgres_store.hpp"

namespace backend_test {

namespace fs = std::filesystem;

namespace {

// The tests open PostgreSQL databases through openStore and the server.
const bool kPostgresEnabled = (backend::enablePostgresStore(), true);
const char* const kClusterScript = FD_SOURCE_DIR "/tests/services/backend/postgres_cluster.sh";

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// This process's own cluster, when no shared one was started for the run.
struct OwnCluster {
    std::string dir;
    std::string error;
    OwnCluster() {
        // Serves only to get a unique name. The scratch directory is deleted when the constructor
        // ends, while the cluster lives beside it under the same name with -pg added.
        ScratchDir parent;
        dir = parent.path + "-pg";
        auto started = runCommand(std::string(kClusterScript) + " start " + shellQuote(dir));
        if (started.exitCode != 0) {
            error = started.output;
            // An empty dir marks the failed start, so the destructor does not try to stop a
            // cluster and clusterDir reports the error.
            dir.clear();
        }
    }
    ~OwnCluster() {
        if (!dir.empty()) runCommand(std::string(kClusterScript) + " stop " + shellQuote(dir));
    }
};

std::string clusterDir() {
    // A variable that is set but empty counts as not set.
    if (const char* shared = std::getenv("FD_TEST_POSTGRES"); shared && *shared) return shared;
    // Built on the first call that gets here and destroyed at process exit, so runs that need no
    // cluster do not start one.
    static OwnCluster own;
    if (own.dir.empty()) ADD_FAILURE() << "cannot start a PostgreSQL cluster: " << own.error;
    return own.dir;
}
}  // namespace

std::string engineName(Engine engine) { return engine == Engine::Sqlite ? "Sqlite" : "Postgres"; }

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("FD_TEST_TMP");
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    // The process id keeps parallel test processes apart, and the counter keeps directories within
    // one process apart.
    path = (root / ("fd_backend_" + std::to_string(getpid()) + "_" + std::to_string(counter++))).string();
    // Process ids are reused, so a directory of the same name may be left from an earlier run.
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not do.
    fs::remove_all(path, ignored);
}

bool PostgresDatabase::installed() { return access("/usr/lib/postgresql/15/bin/initdb", X_OK) == 0; }

// url_ is set only at the very end, so it stays empty after any failure. The fixture's SetUp
// checks for that.
PostgresDatabase::PostgresDatabase() {
    if (!installed()) return;
    std::string dir = clusterDir();
    if (dir.empty()) return;
    static std::atomic<int> counter{0};
    std::string name = "fd_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string server = "host=" + dir + " port=5432 user=postgres";
    auto made = runCommand("psql " + shellQuote(server + " dbname=postgres") + " -qAt -c " +
                           shellQuote("CREATE DATABASE " + name));
    if (made.exitCode != 0) {
        ADD_FAILURE() << "cannot create a test database: " << made.output;
        return;
    }
    url_ = server + " dbname=" + name;
}

backend::Settings settingsFor(Engine engine, const std::string& dir, const std::string& postgresUrl) {
    backend::Settings settings;
    settings.hashSecret = kSecret;
    // Only the chosen engine's setting is filled in; the other keeps its default.
    if (engine == Engine::Sqlite) {
        settings.sqlitePath = dir + "/backend.sqlite";
    } else {
        settings.postgresUrl = postgresUrl;
    }
    return settings;
}

Client::Client(int port) : http_("127.0.0.1", port) {
    http_.set_connection_timeout(5);
    http_.set_read_timeout(10);
}

namespace {
Reply toReply(const httplib::Result& result) {
    Reply reply;
    // With no HTTP answer at all, the caller gets a Reply as constructed.
    if (!result) return reply;
    reply.status = result->status;
    // With exceptions turned off, a body that is not JSON gives a discarded value, and the test
    // fails on its own checks.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

httplib::Headers headersFor(const std::string& ticket) {
    httplib::Headers headers;
    // An empty ticket sends no header at all, which is how the tests make a request without a
    // login.
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    return headers;
}
}  // namespace

Reply Client::get(const std::string& path, const std::string& ticket) {
    return toReply(http_.Get(path, headersFor(ticket)));
}

Reply Client::post(const std::string& path, const std::string& body, const std::string& ticket) {
    return toReply(http_.Post(path, headersFor(ticket), body, "application/json"));
}

std::string Client::login(const std::string& customId) {
    Reply reply = post("/v1/login", nlohmann::json{{"custom_id", customId}, {"create_account", true}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    if (reply.status != 200) return "";
    return reply.body.value("ticket", "");
}

CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    // Error output is merged into the pipe, so a failing command's message ends up in output.
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace backend_test

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <thread>

namespace backend_test {

BackendProcess::BackendProcess(const std::vector<std::string>& args, const std::string& secret) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("FD_BACKEND_SECRET", secret.c_str(), 1);
        std::vector<char*> argv;
        std::string bin = FD_BACKEND_BIN;
        argv.push_back(bin.data());
        // execv wants pointers to writable text, and args is const. The copies must stay alive
        // until the call, as argv only points into them.
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the static destructors, so the child does not
        // stop the parent's cluster.
        _exit(127);
    }
    // While the parent held the write end, read would not report the end of the output if the
    // backend died early.
    close(out[1]);
    // Reads until the "listening on HOST:PORT" line, for 20 s at most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{out[0], POLLIN, 0};
        // Waits 100 ms at a time, so the deadline is checked even when the backend prints nothing.
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output_.append(buffer, static_cast<size_t>(got));
        size_t colon = output_.rfind(':');
        // The newline after the last colon shows that the port has arrived in full. A read could
        // end after "80" of "8080", and the port would be taken as 80.
        if (output_.find("listening on") != std::string::npos && output_.find('\n', colon) != std::string::npos) {
            port_ = std::atoi(output_.c_str() + colon + 1);
        }
    }
    close(out[0]);
}

BackendProcess::~BackendProcess() {
    // After a failed fork pid_ is -1, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Allows 200 waits of 25 ms, about 5 s, for a normal exit before SIGKILL. The last waitpid
    // blocks, so that no zombie process remains.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace backend_test
