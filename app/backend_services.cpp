#include "app/backend_services.hpp"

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
        std::filesystem::path folder = std::filesystem::path(rt.store().path()).parent_path();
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
}

void OnlineServices::afterFrame() { events_->tick(rt_.sceneLoads(), rt_.time().realTime); }

void OnlineServices::finish() {
    events_->flush();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (backend_->inFlight() > 0 && std::chrono::steady_clock::now() < end) {
        if (rt_.mainQueue().queued() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rt_.mainQueue().deliver();
    }
}

}  // namespace fd
