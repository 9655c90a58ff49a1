/*
 * Checks how game events are recorded, queued and sent in batches to the in-process backend. The
 * tracker object turns a message into a named event and records it with whatever queue is set as
 * the Analytics service. A flush, or a tick that finds a send due, logs in and then sends the
 * batch. The answers come through the runtime's main queue, so a test has to call deliver() before
 * it looks at what arrived.
 */
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "online/event_queue.hpp"
#include "online/event_tracker.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/platform/backend_fake.hpp"

using namespace fd;

namespace {

// The runtime is declared first because the backend takes its main queue and the event queue takes
// its store; members are built in this order and destroyed in reverse. The limit of 5 keeps the
// overflow test short.
struct Events : ::testing::Test {
    fdtest::SceneFixture fx;
    fdtest::FakeBackend backend{fx.rt.mainQueue()};
    EventQueue queue{fx.rt.store(), &backend, 5};
    void SetUp() override {
        fx.rt.setService<Analytics>(&queue);
        fx.load([](Scene& s) { s.create("eventtracker").add<EventTracker>(); });
    }
    void send(const char* op) { ASSERT_TRUE(fx.rt.scene()->find("eventtracker")->sendMessage(op)) << op; }
    // The login's answer has to be handled before the events call can follow, so one round is not
    // enough for a whole send.
    void deliver() {
        for (int i = 0; i < 4; ++i) fx.rt.mainQueue().deliver();
    }
};

// Strings are written in quotes and integers bare, so the text also shows a parameter's type: an
// empty string gives shadows=''; and a number gives bike=7;.
std::string paramText(const AnalyticsEvent& e) {
    std::string out;
    for (const auto& [k, v] : e.params) {
        out += k + "=";
        if (const auto* s = std::get_if<std::string>(&v)) out += "'" + *s + "'";
        else out += std::to_string(std::get<int64_t>(v));
        out += ";";
    }
    return out;
}

}  // namespace

TEST_F(Events, TheTwentyEventsAndTheirParameters) {
    // The fixture's queue holds 5 and would drop 15 of the 20 events, so this test records into a
    // larger one.
    EventQueue big(fx.rt.store(), &backend, 100);
    fx.rt.setService<Analytics>(&big);
    Store& st = fx.rt.store();
    keys::coins.set(st, 1234);
    keys::lastMoped.set(st, 7);
    keys::worldCode.set(st, 42);
    keys::daysPlayed.set(st, 3);
    struct Case {
        const char* op;
        const char* params;
    };
    const Case cases[] = {
        {"rankinglistaan", "rankinglistaan='';"}, {"rankinglistaan2", "rankinglistaan2='';"},
        {"avaapartsmenun", "avaapartsmenun='';"}, {"shadows", "shadows='';"},
        {"avaapaintmenun", "avaapaintmenun='';"}, {"avaatriplan", "avaatriplan='';"},
        {"ostaapartsin", "ostaapartsin='';"},     {"ostaapaintin", "ostaapaintin='';"},
        {"rahaosto1", "rahaosto1='';"},           {"rahaosto2", "rahaosto2='';"},
        {"rahaosto3ads", "rahaosto3ads='';"},     {"bikesiin", "coinssei=1234;bike=7;"},
        {"tracks", "track=42;"},                  {"invitee", "invitee='';"},
        {"faceleaderiin", "faceleaderiin='';"},   {"experttiin", "experttiin='';"},
        {"sharee", "sharee='';"},                 {"doublecoins", "coins=1234;"},
        {"restart", "restart='';"},               {"playday", "dayis=3;"},
    };
    for (const Case& c : cases) send(c.op);
    // An unknown message is reported as not handled, and the count of 20 below shows that it
    // recorded nothing.
    EXPECT_FALSE(fx.rt.scene()->find("eventtracker")->sendMessage("nosuchevent"));
    big.flush();
    deliver();
    ASSERT_EQ(backend.events.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(backend.events[i].name, cases[i].op);
        EXPECT_EQ(paramText(backend.events[i]), cases[i].params) << cases[i].op;
    }
    EXPECT_EQ(big.sent(), std::size(cases));
    // The larger queue ends with the test body, before the runtime does, so the service must point
    // at the fixture's queue again.
    fx.rt.setService<Analytics>(&queue);
}

TEST_F(Events, AFullQueueDropsTheOldestAndCountsThem) {
    // Of e0 to e7 only five fit: e5, e6 and e7 push out e0, e1 and e2, which leaves e3 at the
    // front.
    for (int i = 0; i < 8; ++i) queue.record("e" + std::to_string(i), {});
    EXPECT_EQ(queue.queued(), 5u);
    EXPECT_EQ(queue.dropped(), 3u);
    queue.flush();
    deliver();
    ASSERT_EQ(backend.events.size(), 5u);
    EXPECT_EQ(backend.events.front().name, "e3");
    EXPECT_EQ(backend.events.back().name, "e7");
}

TEST_F(Events, AFailedBatchWaitsForTheNextSend) {
    queue.record("first", {});
    queue.record("second", {});
    backend.failNext("events");
    queue.flush();
    deliver();
    EXPECT_TRUE(backend.events.empty());
    EXPECT_EQ(queue.queued(), 2u);
    EXPECT_FALSE(queue.sending());
    // Events recorded meanwhile keep their place behind the returned ones.
    queue.record("third", {});
    backend.failNext("login");
    queue.flush();
    deliver();
    queue.flush();
    deliver();
    ASSERT_EQ(backend.events.size(), 3u);
    EXPECT_EQ(backend.events[0].name, "first");
    EXPECT_EQ(backend.events[2].name, "third");
}

TEST_F(Events, SentOnSceneLoadEveryThirtySecondsAndNotTwiceAtOnce) {
    queue.tick(fx.rt.sceneLoads(), 0);  // the queue learns of the current scene
    queue.record("a", {});
    queue.tick(fx.rt.sceneLoads(), 10);
    deliver();
    EXPECT_TRUE(backend.events.empty()) << "nothing before 30 s";
    queue.tick(fx.rt.sceneLoads(), 30);
    deliver();
    EXPECT_EQ(backend.events.size(), 1u);
    queue.record("b", {});
    // Only 1 s has passed since the send at 30, so it is the changed load count that triggers this
    // one.
    queue.tick(fx.rt.sceneLoads() + 1, 31);  // a scene load
    deliver();
    EXPECT_EQ(backend.events.size(), 2u);
    // While a batch is on its way another flush waits.
    backend.holdAnswers = true;
    queue.record("c", {});
    queue.flush();
    // This event is recorded while the batch with "c" waits for its login. It must not join that
    // batch, so it is the one event still queued at the end.
    queue.record("d", {});
    queue.flush();
    EXPECT_EQ(backend.calls.back(), "login " + keys::installationId.get(fx.rt.store()));
    EXPECT_TRUE(queue.sending());
    // Holding ends before the release, so the calls that follow the login are answered without
    // another release.
    backend.holdAnswers = false;
    backend.release();
    deliver();
    EXPECT_EQ(backend.events.size(), 3u);
    EXPECT_EQ(queue.queued(), 1u);
}
