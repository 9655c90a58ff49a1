// The run's online services: the backend client (the address of --backend,
// or a backend the game starts in its own process the first time the online
// parts need one) and the analytics queue, set on the runtime as its
// `Backend` and `Analytics` services for as long as this object lives.
// Headless runs wait at each frame for the answers already asked for, so a
// script's dumps are the same every time; a window never waits.
#pragma once
#include <memory>
#include <string>

namespace fd {

class Runtime;
class Backend;
class EventQueue;
struct Options;

// The backend in the game's own process (app/backend_embedded.cpp).
class EmbeddedBackend {
public:
    // Its SQLite file and its key file go in `folder`.
    explicit EmbeddedBackend(std::string folder);
    ~EmbeddedBackend();
    // Starts it at the first call (on the calling thread) and gives its
    // address; empty with `error` when it cannot start.
    std::string address(std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class OnlineServices {
public:
    OnlineServices(Runtime& rt, const Options& opts);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Once per frame: the analytics queue's timed sends.
    void afterFrame();
    // At quit: sends what the analytics queue holds and waits a bounded
    // time for the answers.
    void finish();

private:
    Runtime& rt_;
    std::unique_ptr<EmbeddedBackend> embedded_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<EventQueue> events_;
    std::string memoryFolder_;  // the backend's folder for a store in memory
};

}  // namespace fd
