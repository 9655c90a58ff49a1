#include "app/backend_services.hpp"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/options.hpp"
#include "engine/runtime.hpp"
#include "online/event_queue.hpp"
#include "platform/http/http_backend.hpp"
#include "platform/store.hpp"

namespace fd {

OnlineServices::OnlineServices(Runtime& rt, const Options& opts) : rt_(rt) {
    HttpBackendSettings settings;
    if (!opts.backendAddress.empty()) {
        settings.address = [a = opts.backendAddress](std::string&) { return a; };
    } else {
        // Next to the save store; a store in memory gets a backend that goes
        // with the run, in a folder of the run's own.
        const std::string storePath = rt.store().path();
        std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
        if (storePath.empty()) {
            folder = std::filesystem::temp_directory_path() / ("fiftydrag-backend-" + std::to_string(getpid()));
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            memoryFolder_ = folder.string();
        }
        embedded_ = std::make_unique<EmbeddedBackend>(folder.empty() ? std::string(".") : folder.string());
        settings.address = [e = embedded_.get()](std::string& error) { return e->address(error); };
    }
    backend_ = createHttpBackend(rt.mainQueue(), std::move(settings));
    events_ = std::make_unique<EventQueue>(rt.store(), backend_.get());
    rt.setService<Backend>(backend_.get());
    rt.setService<Analytics>(events_.get());
    rt.setService<EventQueue>(events_.get());
    if (!presents(opts)) rt.mainQueue().setAwaitAnswers(true);
}

OnlineServices::~OnlineServices() {
    rt_.setService<Backend>(nullptr);
    rt_.setService<Analytics>(nullptr);
    rt_.setService<EventQueue>(nullptr);
    rt_.mainQueue().setAwaitAnswers(false);
    // The client's worker stops before the server it talks to.
    backend_.reset();
    events_.reset();
    embedded_.reset();
    if (!memoryFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(memoryFolder_, ec);
    }
}

void OnlineServices::afterFrame() { events_->tick(rt_.sceneLoads(), rt_.time().realTime); }

void OnlineServices::finish() {
    // Batch after batch while they go through; a batch that fails ends it
    // (it would fail again), and so does the time limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t before = events_->queued() + 1;
    while (std::chrono::steady_clock::now() < end) {
        if (!events_->sending()) {
            const size_t waiting = events_->queued();
            if (waiting == 0 || waiting >= before) break;
            before = waiting;
            events_->flush();
        }
        if (rt_.mainQueue().queued() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rt_.mainQueue().deliver();
    }
}

}  // namespace fd
