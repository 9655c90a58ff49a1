// The HTTP client against small servers of the test's own on loopback: what
// goes on the wire, what comes back, and every way an exchange can fail.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/main_queue.hpp"
#include "platform/http/http_backend.hpp"
#include "tests/platform/free_port.hpp"

using namespace fd;

namespace {

// Runs the HTTP client against an httplib server on loopback and checks both the wire and the
// callbacks. A test registers canned routes with on(), then start() binds the server and points a
// client at it. Answers come back through the MainQueue, so callbacks run only while the test's
// own thread delivers, which answers() does. The handlers run on the server's threads, so the
// request log they share with the tests is guarded by a mutex.
struct HttpClient : ::testing::Test {
    httplib::Server server;
    std::thread serving;
    int port = 0;
    MainQueue queue;
    std::unique_ptr<Backend> client;
    std::vector<std::string> seen;  // "METHOD path auth body", on the server's thread
    std::mutex seenMutex;

    // Routes are registered before this is called, since the serving thread reads httplib's
    // handler table without a lock. Binding happens here and not on that thread, so the port
    // picked by the system is known before connect() builds the address.
    void start() {
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server.listen_after_bind(); });
        connect("http://127.0.0.1:" + std::to_string(port));
    }
    void connect(const std::string& address, std::chrono::milliseconds read = std::chrono::milliseconds(3000)) {
        HttpBackendSettings s;
        // Captured by copy, because the client may ask for the address after connect() has
        // returned.
        s.address = [address](std::string&) { return address; };
        s.readTimeout = read;
        client = createHttpBackend(queue, s);
    }
    void on(const char* path, int status, std::string body, bool post = true) {
        auto handler = [this, status, body](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(seenMutex);
                // Of the query only the value of "statistic" is kept, giving "?time4" for the
                // leaderboard. A missing Authorization header or body leaves an empty field with
                // its spaces still there, so a login shows two spaces after its path.
                seen.push_back(req.method + " " + req.path + (req.params.empty() ? "" : "?") +
                               req.get_param_value("statistic") + " " + req.get_header_value("Authorization") +
                               " " + req.body);
            }
            res.status = status;
            res.set_content(body, "application/json");
        };
        if (post) server.Post(path, handler);
        else server.Get(path, handler);
    }
    // Delivers until every request was answered on this (the main) thread.
    void answers() {
        // The rounds are limited to ten, so a request that stays in flight shows up as a failed
        // expectation in the test and not as an endless loop.
        queue.setAwaitAnswers(true);
        for (int i = 0; i < 10 && client->inFlight() > 0; ++i) queue.deliver();
    }
    void TearDown() override {
        // The client goes first, while the server can still answer it. stop() then makes
        // listen_after_bind() return, without which join() would wait forever. A test that never
        // started the server has no thread to join.
        client.reset();
        server.stop();
        if (serving.joinable()) serving.join();
    }
};

}  // namespace

TEST_F(HttpClient, AChainOfRequestsCarriesItsTicketAndReadsTheAnswers) {
    on("/v1/login", 200,
       R"({"ticket": "T1", "expires_in": 3600, "player_id": "p1", "display_name": "Ada", "newly_created": true})");
    on("/v1/statistics", 200, "{}");
    on("/v1/leaderboard", 200,
       R"({"version": 3, "entries": [{"position": 0, "player_id": "p1", "display_name": "Ada", "value": -9876}]})",
       false);
    on("/v1/user_data", 200, R"({"data": {"coins": "5000"}})", false);
    start();
    BackendLogin login;
    Leaderboard board;
    Backend::UserData data;
    bool uploaded = false;
    const std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    client->setTitle("fiftydrag");
    client->login("install1", true, [&](const BackendLogin& l) {
        login = l;
        onMain = onMain && std::this_thread::get_id() == main;
    }, [](const BackendError& e) { ADD_FAILURE() << e.report(); });
    // The login has to be answered before going on, as the next three requests carry its ticket.
    answers();
    ASSERT_EQ(login.ticket, "T1");
    EXPECT_TRUE(login.newlyCreated);
    EXPECT_EQ(login.displayName, "Ada");
    // These three are issued without waiting in between. The checks on seen[1] to seen[3]
    // therefore also require that they reach the server in the order they were made.
    client->updateStatistic(login.ticket, "time4", -9876, [&](const Backend::Nothing&) { uploaded = true; },
                            [](const BackendError& e) { ADD_FAILURE() << e.report(); });
    client->leaderboard(login.ticket, "time4", 0, 100, [&](const Leaderboard& b) { board = b; },
                        [](const BackendError& e) { ADD_FAILURE() << e.report(); });
    client->userData(login.ticket, {}, [&](const Backend::UserData& d) { data = d; },
                     [](const BackendError& e) { ADD_FAILURE() << e.report(); });
    answers();
    EXPECT_TRUE(uploaded);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(board.version, 3);
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].value, -9876);
    EXPECT_EQ(data.at("coins"), "5000");
    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], R"(POST /v1/login  {"create_account":true,"custom_id":"install1"})");
    EXPECT_EQ(seen[1], R"(POST /v1/statistics Bearer T1 {"statistic":"time4","value":-9876})");
    EXPECT_EQ(seen[2], "GET /v1/leaderboard?time4 Bearer T1 ");
    EXPECT_EQ(seen[3], "GET /v1/user_data Bearer T1 ");
}

TEST_F(HttpClient, AnswersWaitForTheMainLoop) {
    on("/v1/login", 200, R"({"ticket": "T"})");
    start();
    // Atomic, so that a callback run on some other thread would be noticed here without a data
    // race.
    std::atomic<bool> done{false};
    client->login("x", true, [&](const BackendLogin&) { done = true; }, [](const BackendError&) {});
    // However long the answer has been there, it runs only when delivered.
    for (int i = 0; i < 200 && queue.queued() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(done);
    // A request counts as in flight until its callback has run, even when its answer is already
    // queued.
    EXPECT_EQ(client->inFlight(), 1u);
    queue.deliver();
    EXPECT_TRUE(done);
    EXPECT_EQ(client->inFlight(), 0u);
}

// Every failure comes back as the failure callback with what went wrong.
TEST_F(HttpClient, FailuresComeBackAsErrors) {
    on("/v1/login", 404, R"({"error": "not_found", "message": "no account"})");
    // The body is not JSON, so the error falls back to a general code and a message made from the
    // status.
    on("/v1/statistics", 500, "<html>oops</html>");
    on("/v1/display_name", 200, "not json");
    // Valid JSON, but without the entries: a status of 200 alone does not make a good answer.
    on("/v1/leaderboard", 200, R"({"version": 1})", false);
    start();
    std::vector<BackendError> errors;
    auto fail = [&](const BackendError& e) { errors.push_back(e); };
    client->login("x", false, [](const BackendLogin&) { ADD_FAILURE(); }, fail);
    client->updateStatistic("T", "time4", 1, [](const Backend::Nothing&) { ADD_FAILURE(); }, fail);
    client->updateDisplayName("T", "Ada", [](const std::string&) { ADD_FAILURE(); }, fail);
    client->leaderboard("T", "time4", 0, 10, [](const Leaderboard&) { ADD_FAILURE(); }, fail);
    answers();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].report(), "not_found (404): no account");
    EXPECT_EQ(errors[1].report(), "server_error (500): HTTP 500");
    EXPECT_EQ(errors[2].code, "bad_answer");
    EXPECT_EQ(errors[3].code, "bad_answer");
}

TEST_F(HttpClient, AStoppedOrSilentServerFailsTheRequest) {
    // A port nobody listens on.
    connect("http://127.0.0.1:" + std::to_string(fdtest::freeLoopbackPort()));
    BackendError refused;
    client->login("x", true, [](const BackendLogin&) { ADD_FAILURE(); }, [&](const BackendError& e) { refused = e; });
    answers();
    EXPECT_EQ(refused.code, "network");
    // No HTTP answer arrived, so there is no status to report.
    EXPECT_EQ(refused.status, 0);

    // A server slower than the read timeout.
    server.Post("/v1/login", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content(R"({"ticket": "late"})", "application/json");
    });
    // Done by hand because start() would connect with the 3000 ms timeout, and the answer after
    // 600 ms would arrive in time. With 150 ms the client gives up first.
    port = server.bind_to_any_port("127.0.0.1");
    serving = std::thread([this] { server.listen_after_bind(); });
    connect("http://127.0.0.1:" + std::to_string(port), std::chrono::milliseconds(150));
    BackendError slow;
    client->login("x", true, [](const BackendLogin&) { ADD_FAILURE(); }, [&](const BackendError& e) { slow = e; });
    answers();
    EXPECT_EQ(slow.code, "network");

    // No address at all (a backend of the game's own that did not start).
    HttpBackendSettings none;
    // An empty address with the error text filled in fails the request with that text. The report
    // has no number in brackets, unlike "not_found (404)" above.
    none.address = [](std::string& error) {
        error = "did not start";
        return std::string();
    };
    client = createHttpBackend(queue, none);
    BackendError missing;
    client->login("x", true, [](const BackendLogin&) { ADD_FAILURE(); }, [&](const BackendError& e) { missing = e; });
    answers();
    EXPECT_EQ(missing.report(), "network: did not start");
}

TEST_F(HttpClient, RequestsNotSentWhenTheClientGoesFailAndRunNothingLater) {
    server.Post("/v1/login", [](const httplib::Request&, httplib::Response& res) {
        // The delay keeps requests pending when the client is destroyed right after making them.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content(R"({"ticket": "T"})", "application/json");
    });
    start();
    int answered = 0;
    // Success and failure both count, since the first request may or may not get through; only the
    // total of three is fixed.
    for (int i = 0; i < 3; ++i)
        client->login("x", true, [&](const BackendLogin&) { ++answered; }, [&](const BackendError&) { ++answered; });
    client.reset();
    // Delivering after the client is gone shows that what it left on the queue can still run
    // without it, and that nothing stays outstanding.
    queue.deliver();
    EXPECT_EQ(answered, 3) << "each request got one answer";
    EXPECT_EQ(queue.outstanding(), 0u);
}
