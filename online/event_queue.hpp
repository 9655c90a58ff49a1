// The analytics queue: events wait in memory and go to the backend's
// events endpoint in batches, when a scene loads, every 30 s and at quit.
// A full queue drops its oldest event and counts it. A batch that fails
// goes back to the front of the queue for the next send. It is the run's
// `Analytics` service, so any folder's code records an event with
//   if (auto* a = runtime().service<Analytics>()) a->record("name", {{"k", "v"}});
// and the scenes' controls reach it through `EventTracker` on "eventtracker".
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.hpp"

namespace fd {

class Store;

class EventQueue final : public Analytics {
public:
    static constexpr size_t kCapacity = 500;
    static constexpr size_t kBatch = 100;
    static constexpr double kPeriod = 30;  // seconds between timed sends

    EventQueue(Store& store, Backend* backend, size_t capacity = kCapacity);
    ~EventQueue() override;

    void record(std::string name, std::vector<std::pair<std::string, EventValue>> params) override;
    // Sends the next batch unless one is on its way or nothing waits.
    void flush();
    // Called every frame with the runtime's scene load count and real time:
    // a new scene or 30 s since the last send sends a batch.
    void tick(int sceneLoads, double realTime);

    size_t queued() const { return events_.size(); }
    size_t dropped() const { return dropped_; }
    size_t sent() const { return sent_; }
    bool sending() const { return sending_; }

private:
    void push(AnalyticsEvent e, bool front);
    void done(size_t count);
    void failed(std::vector<AnalyticsEvent> batch);

    Store& store_;
    Backend* backend_;
    size_t capacity_;
    std::deque<AnalyticsEvent> events_;
    size_t dropped_ = 0;
    size_t sent_ = 0;
    bool sending_ = false;
    int sceneLoads_ = -1;
    double lastSend_ = 0;
    // Answers that arrive after the queue is gone find this expired.
    std::shared_ptr<EventQueue*> alive_;
};

}  // namespace fd
