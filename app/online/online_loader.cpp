// The game's side of the online module: the backend client and the backend
// server come from moped_online.so (next to the executable). The client the
// game makes at every start opens the module only at its first request, so
// a run that never talks to a backend maps none of the HTTP client's and
// the server's libraries (cpp-httplib, OpenSSL, zlib, brotli) and starts no
// worker thread. Without the module every request fails as a network
// failure whose message names the file.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online/backend_server.hpp"
#include "app/online/online_module_entry.hpp"
#include "engine/main_queue.hpp"
#include "platform/http/http_backend.hpp"
#include "platform/module_file.hpp"

namespace fd {
namespace {

struct Module {
    std::string error;
    decltype(&fd_online_module_http_backend) httpBackend = nullptr;
    decltype(&fd_online_module_backend_server) backendServer = nullptr;
};

Module& module() {
    static Module m = [] {
        Module opened;
        std::vector<ModuleEntry> entries = {{"fd_online_module_http_backend"}, {"fd_online_module_backend_server"}};
        if (openModuleFile("moped_online.so", "fd_online_module_version", FD_ONLINE_MODULE_VERSION, entries,
                           opened.error)) {
            opened.httpBackend = reinterpret_cast<decltype(opened.httpBackend)>(entries[0].found);
            opened.backendServer = reinterpret_cast<decltype(opened.backendServer)>(entries[1].found);
        }
        return opened;
    }();
    return m;
}

// Hands every request to the HTTP client, which it makes (opening the
// module) at the first one.
class ClientMadeAtFirstRequest final : public Backend {
public:
    ClientMadeAtFirstRequest(MainQueue& queue, HttpBackendSettings settings)
        : queue_(queue), settings_(std::move(settings)) {}

    void setTitle(std::string title) override {
        if (client_) return client_->setTitle(std::move(title));
        title_ = std::move(title);
    }
    void login(const std::string& customId, bool createAccount, Done<BackendLogin> done, Failed failed) override {
        if (Backend* c = client(failed)) c->login(customId, createAccount, std::move(done), std::move(failed));
    }
    void updateStatistic(const std::string& ticket, const std::string& statistic, int32_t value, Done<Nothing> done,
                         Failed failed) override {
        if (Backend* c = client(failed))
            c->updateStatistic(ticket, statistic, value, std::move(done), std::move(failed));
    }
    void submitVerifiedRun(const std::string& ticket, const std::string& runText, int32_t value,
                           Done<VerifiedRun> done, Failed failed) override {
        if (Backend* c = client(failed))
            c->submitVerifiedRun(ticket, runText, value, std::move(done), std::move(failed));
    }
    void updateDisplayName(const std::string& ticket, const std::string& name, Done<std::string> done,
                           Failed failed) override {
        if (Backend* c = client(failed)) c->updateDisplayName(ticket, name, std::move(done), std::move(failed));
    }
    void leaderboard(const std::string& ticket, const std::string& statistic, int start, int max,
                     Done<Leaderboard> done, Failed failed) override {
        if (Backend* c = client(failed))
            c->leaderboard(ticket, statistic, start, max, std::move(done), std::move(failed));
    }
    void updateUserData(const std::string& ticket, const UserData& data, Done<Nothing> done, Failed failed) override {
        if (Backend* c = client(failed)) c->updateUserData(ticket, data, std::move(done), std::move(failed));
    }
    void userData(const std::string& ticket, const std::vector<std::string>& keys, Done<UserData> done,
                  Failed failed) override {
        if (Backend* c = client(failed)) c->userData(ticket, keys, std::move(done), std::move(failed));
    }
    void sendEvents(const std::string& ticket, const std::vector<AnalyticsEvent>& events, Done<int> done,
                    Failed failed) override {
        if (Backend* c = client(failed)) c->sendEvents(ticket, events, std::move(done), std::move(failed));
    }

    size_t inFlight() const override { return (client_ ? client_->inFlight() : 0) + refused_->load(); }

private:
    // The client, or nullptr when the module cannot be opened: then the
    // request fails on the main loop, as an unanswered one does.
    Backend* client(const Failed& failed) {
        if (!client_) {
            Module& m = module();
            if (m.httpBackend) {
                client_.reset(m.httpBackend(&queue_, &settings_));
                if (title_) client_->setTitle(std::move(*title_));
            }
        }
        if (client_) return client_.get();
        BackendError e;
        e.code = "network";
        e.message = "online play needs its module: " + module().error;
        ++*refused_;
        queue_.expect();
        queue_.post([count = refused_, failed, e] {
            --*count;
            if (failed) failed(e);
        });
        return nullptr;
    }

    MainQueue& queue_;
    HttpBackendSettings settings_;
    std::optional<std::string> title_;
    std::unique_ptr<Backend> client_;
    // Shared with the failures waiting on the main loop.
    std::shared_ptr<std::atomic<size_t>> refused_ = std::make_shared<std::atomic<size_t>>(0);
};

}  // namespace

std::unique_ptr<Backend> createHttpBackend(MainQueue& mainLoop, HttpBackendSettings settings) {
    return std::make_unique<ClientMadeAtFirstRequest>(mainLoop, std::move(settings));
}

std::unique_ptr<RunningBackend> startBackendServer(const backend::Settings& settings, std::string& error) {
    Module& m = module();
    if (!m.backendServer) {
        error = m.error;
        return nullptr;
    }
    return std::unique_ptr<RunningBackend>(m.backendServer(&settings, &error));
}

}  // namespace fd
