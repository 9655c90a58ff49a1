/*
 * Gathers work under a lock and runs it, in posting order, in the thread that calls deliver.
 * Callers announce answers with expect, and a post marked as expected settles one; deliver can
 * wait for them all.
 */
#include "engine/main_queue.hpp"

#include <utility>

namespace fd {

void MainQueue::expect() {
    std::lock_guard lock(mutex_);
    ++outstanding_;
}

void MainQueue::post(std::function<void()> work, bool expected) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        if (expected && outstanding_ > 0) --outstanding_;
    }
    changed_.notify_all();
}

size_t MainQueue::deliver() {
    std::unique_lock lock(mutex_);
    // After the limit it goes on with whatever has arrived.
    if (await_) changed_.wait_for(lock, limit_, [&] { return outstanding_ == 0; });
    // Most frames have nothing to deliver: no batch is made for them.
    if (work_.empty()) return 0;
    std::deque<std::function<void()>> batch;
    batch.swap(work_);
    // The work runs unlocked so that it may post again; such posts wait for the next deliver.
    lock.unlock();
    for (auto& w : batch)
        if (w) w();
    return batch.size();
}

size_t MainQueue::queued() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

size_t MainQueue::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void MainQueue::setAwaitAnswers(bool on, std::chrono::milliseconds limit) {
    std::lock_guard lock(mutex_);
    await_ = on;
    limit_ = limit;
}

}  // namespace fd
