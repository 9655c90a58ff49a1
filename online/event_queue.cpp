/*
 * Buffers analytics events and sends them one batch at a time. flush moves events out of the
 * queue, logs in with the installation's id and sends them with the ticket; done then counts them
 * as sent, while failed puts them back. Both clear sending_, which holds off any further flush
 * until the answer is in.
 */
#include "online/event_queue.hpp"

#include <ctime>

#include "online/installation_id.hpp"

namespace fd {

EventQueue::EventQueue(Store& store, Backend* backend, size_t capacity)
    : store_(store), backend_(backend), capacity_(capacity ? capacity : 1),
      alive_(std::make_shared<EventQueue*>(this)) {}

EventQueue::~EventQueue() = default;

void EventQueue::push(AnalyticsEvent e, bool front) {
    if (front) {
        // Back from a failed send: the oldest, so the first to go when full.
        if (events_.size() >= capacity_) {
            ++dropped_;
            return;
        }
        events_.push_front(std::move(e));
        return;
    }
    if (events_.size() >= capacity_) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(e));
}

void EventQueue::record(std::string name, std::vector<std::pair<std::string, EventValue>> params) {
    push({std::move(name), static_cast<int64_t>(std::time(nullptr)), std::move(params)}, false);
}

void EventQueue::flush() {
    if (sending_ || events_.empty() || !backend_) return;
    std::vector<AnalyticsEvent> batch;
    while (!events_.empty() && batch.size() < kBatch) {
        batch.push_back(std::move(events_.front()));
        events_.pop_front();
    }
    // Raised before the login call, so that an answer delivered inside that call clears it last.
    sending_ = true;
    std::weak_ptr<EventQueue*> alive = alive_;
    auto shared = std::make_shared<std::vector<AnalyticsEvent>>(std::move(batch));
    auto fail = [alive, shared](const BackendError&) {
        if (auto q = alive.lock()) (*q)->failed(std::move(*shared));
    };
    backend_->login(
        installationId(store_), true,
        [alive, shared, fail](const BackendLogin& login) {
            auto q = alive.lock();
            if (!q) return;
            const size_t count = shared->size();
            (*q)->backend_->sendEvents(
                login.ticket, *shared,
                [alive, count](const int&) {
                    if (auto q = alive.lock()) (*q)->done(count);
                },
                fail);
        },
        fail);
}

void EventQueue::done(size_t count) {
    sending_ = false;
    sent_ += count;
}

void EventQueue::failed(std::vector<AnalyticsEvent> batch) {
    sending_ = false;
    // Goes from newest to oldest, so the batch regains its order and its oldest events are the
    // ones lost. With 450 of 500 places taken, a failed batch of 100 puts back its 50 newest and
    // drops 50.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) push(std::move(*it), true);
}

void EventQueue::tick(int sceneLoads, double realTime) {
    if (sceneLoads != sceneLoads_) {
        // sceneLoads_ starts at -1, so the first tick with a real count already sends.
        sceneLoads_ = sceneLoads;
        lastSend_ = realTime;
        flush();
    } else if (realTime - lastSend_ >= kPeriod) {
        lastSend_ = realTime;
        flush();
    }
}

}  // namespace fd
