// Work handed to the main loop from other threads: the answers of outside
// services (the online backend) arrive on a worker thread and are posted
// here; the runtime runs them at the start of a frame, right after the input
// events, one at a time on the main loop, so they may touch the scene and
// the store like any control event. Nothing posted runs on the poster's
// thread.
//
// A service that sends a request calls expect() and later fulfils it with
// post(). A run that asks for it (setAwaitAnswers) waits at the start of
// each frame until every expected answer has been posted, bounded by a real
// time limit, so a scripted run sees the same answers at the same frames
// every time; the game itself never waits.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace fd {

class MainQueue {
public:
    // One more answer is on its way.
    void expect();
    // An answer (fulfilling one expect() when `expected` is true), run on
    // the main loop at the next delivery.
    void post(std::function<void()> work, bool expected = true);
    // Runs everything posted so far, in order; returns how many ran. Work
    // posted while it runs waits for the next delivery.
    size_t deliver();

    size_t queued() const;
    size_t outstanding() const;

    // Whether deliver() first waits, up to `limit` of real time, for the
    // expected answers.
    void setAwaitAnswers(bool on, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> work_;
    size_t outstanding_ = 0;
    bool await_ = false;
    std::chrono::milliseconds limit_{10000};
};

}  // namespace fd
