/*
 * Work posted from other threads is held until the main loop delivers it at a frame start, and a
 * delivery can wait a bounded time for answers announced with expect(). A service slot keyed by
 * type is then set, read and cleared.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/main_queue.hpp"
#include "tests/engine/scene_fixture.hpp"

using namespace fd;

TEST(MainQueue, WorkPostedElsewhereRunsOnTheMainLoopAtTheFrameStartInOrder) {
    fdtest::SceneFixture fx;
    std::vector<std::string> ran;
    fx.load([&](Scene& s) { s.create("thing"); });
    std::thread other([&] {
        fx.rt.mainQueue().post([&] { ran.push_back("first"); }, false);
        fx.rt.mainQueue().post([&] {
            ran.push_back("second");
            // Posted while delivering: waits for the next frame.
            fx.rt.mainQueue().post([&] { ran.push_back("next frame"); }, false);
        }, false);
    });
    // Joining first means both posts are queued before the check, so an empty list shows that
    // posting alone runs nothing.
    other.join();
    EXPECT_TRUE(ran.empty());
    fx.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    fx.frames(1);
    EXPECT_EQ(ran.back(), "next frame");
}

TEST(MainQueue, AwaitingWaitsForExpectedAnswersUpToItsLimit) {
    MainQueue q;
    q.setAwaitAnswers(true, std::chrono::milliseconds(5000));
    q.expect();
    bool answered = false;
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        q.post([&] { answered = true; });
    });
    // The post comes about 20 ms in, far inside the 5000 ms limit. It also settles the expect(),
    // leaving none outstanding.
    EXPECT_EQ(q.deliver(), 1u) << "the delivery waited for the answer";
    EXPECT_TRUE(answered);
    late.join();
    EXPECT_EQ(q.outstanding(), 0u);
    // An answer that never comes holds a delivery no longer than the limit.
    q.setAwaitAnswers(true, std::chrono::milliseconds(10));
    q.expect();
    // Running out of time does not cancel the expectation, so one is still outstanding for the
    // last check.
    EXPECT_EQ(q.deliver(), 0u);
    EXPECT_EQ(q.outstanding(), 1u);
    // Without awaiting nothing waits.
    q.setAwaitAnswers(false);
    EXPECT_EQ(q.deliver(), 0u);
}

TEST(RuntimeServices, OnePerTypeUntilTakenAway) {
    fdtest::SceneFixture fx;
    struct Thing {
        int n = 3;
    } thing;
    EXPECT_EQ(fx.rt.service<Thing>(), nullptr);
    fx.rt.setService<Thing>(&thing);
    ASSERT_EQ(fx.rt.service<Thing>(), &thing);
    fx.rt.setService<Thing>(nullptr);
    EXPECT_EQ(fx.rt.service<Thing>(), nullptr);
}
