// Checked times: a recorded eighth-mile race goes to the backend with its
// run file, the backend replays it with the game's own simulation and ranks
// the time in a list of its own only when the replay gives that time. A
// forged time, a run whose input was changed and a direct upload to the
// checked list are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/run_file.hpp"
#include "app/run_verifier.hpp"
#include "online/ranking_rules.hpp"
#include "services/backend/server.hpp"
#include "tests/app/dump_documents.hpp"
#include "tests/services/backend/backend_test_support.hpp"

namespace {

// Records a scripted race before each test, then offers its run text and its time to the backend
// in three ways: to a server inside the test, to the backend as a separate program, and through
// the game itself. The tests share what the fixture leaves behind: the parsed run, the text to
// send and the claimed time. An accepted run must replay to exactly that time, so each refusal
// starts from the good pair and alters the time, an input event or the text. The tests that start
// the game build on the race the fixture has already driven and run no new one.
constexpr const char* kRaceLaunch =
    "0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n"
    "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n";

class VerifiedRun : public fdtest::ScriptRun {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can count on a run
    // that was read back and a time that belongs to it.
    void SetUp() override {
        fdtest::ScriptRun::SetUp();
        const std::string file = (dir / "race.run").string();
        // The dump at 40 s is added here to read the finish time. The first document is the store,
        // where besttime8 is found.
        const auto docs = runScript(std::string(kRaceLaunch) + "40 dump\n", {"--record", file});
        ASSERT_FALSE(docs.empty());
        std::string error;
        ASSERT_TRUE(fd::readRunFile(file, run, error)) << error;
        // What the game sends: the run without the ghost's path.
        sent = fd::writeRunText(run, false);
        // The time as the game uploads it: negative milliseconds.
        claimed = -static_cast<long long>(std::nearbyint(docs.at(0)["besttime8"]["value"].get<float>() * 1000.0f));
    }
    // Kept in parsed form so that a test can copy it, alter a frame and write it out again.
    fd::RunFile run;
    std::string sent;
    long long claimed = 0;
};

TEST_F(VerifiedRun, TheBackendRanksAReplayedRunAndRefusesAForgedOne) {
    backend_test::ScratchDir scratch;
    backend::Settings settings = backend_test::settingsFor(backend_test::Engine::Sqlite, scratch.path, "");
    // The server in this process replays runs through this callback, so the test covers the
    // verifier and the HTTP rules together.
    settings.verifyRun = fd::verifyRunText;
    backend::Server server(settings);
    ASSERT_TRUE(server.start()) << server.error();
    backend_test::Client client(server.port());
    const std::string ticket = client.login("verified-run-player-0001");

    // The bound is 64 KiB, 65536 bytes, for the text before it is wrapped in JSON.
    ASSERT_LT(sent.size(), 64u * 1024) << "a run goes up in one request";
    backend_test::Reply ok = client.post("/v1/verified_runs", nlohmann::json{{"run", sent}, {"value", claimed}}, ticket);
    ASSERT_EQ(ok.status, 200) << ok.body.dump();
    EXPECT_EQ(ok.body["statistic"], "time8_verified");
    EXPECT_EQ(ok.body["value"], claimed);
    backend_test::Reply board = client.get("/v1/leaderboard?statistic=time8_verified", ticket);
    ASSERT_EQ(board.status, 200);
    ASSERT_EQ(board.body["entries"].size(), 1u);
    EXPECT_EQ(board.body["entries"][0]["value"], claimed);

    fd::RunFile changed = run;
    // Works on a copy, so the good run stays as it was for the other cases. `at` throws if the
    // recording has 700 frames or fewer, which fails the test instead of writing outside the
    // frames.
    changed.frames.at(700).before.push_back({fd::InputEvent::Kind::Release, "throttle", 0, 0, 0, 0});
    struct Case {
        const char* name;
        nlohmann::json body;
        int status;
        const char* code;
    } cases[] = {
        {"a forged time", {{"run", sent}, {"value", claimed + 1000}}, 409, "time_mismatch"},
        {"input changed after the race", {{"run", fd::writeRunText(changed, false)}, {"value", claimed}}, 422, "invalid_run"},
        {"a changed byte", {{"run", sent.substr(0, sent.size() - 3) + "]}\n"}, {"value", claimed}}, 422, "invalid_run"},
    };
    // In the first case the run is genuine and the value alone is altered: -9876 + 1000 is -8876,
    // a claim one second faster than the replay. That gives 409, while the two altered texts give
    // 422. In the last case three characters replace three, so the length stays the same.
    for (const Case& c : cases) {
        backend_test::Reply r = client.post("/v1/verified_runs", c.body, ticket);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump();
        EXPECT_EQ(r.body.value("error", ""), c.code) << c.name;
    }
    backend_test::Reply direct =
        client.post("/v1/statistics", nlohmann::json{{"statistic", "time8_verified"}, {"value", -5000}}, ticket);
    EXPECT_EQ(direct.status, 400) << "a checked time comes only from its run";
    // Reads the list again after all the refusals: the one entry is the run accepted at the start.
    board = client.get("/v1/leaderboard?statistic=time8_verified", ticket);
    EXPECT_EQ(board.body["entries"].size(), 1u) << "nothing refused was ranked";
}

// No callback is set here: the 200 shows that the program brings its own verifier.
TEST_F(VerifiedRun, TheBackendProgramChecksRunsWithTheGamesSimulation) {
    backend_test::ScratchDir scratch;
    backend_test::BackendProcess backend({"--sqlite", scratch.path + "/b.db"}, "verified-run-secret-0123456789");
    ASSERT_GT(backend.port(), 0) << backend.output();
    backend_test::Client client(backend.port());
    const std::string ticket = client.login("verified-run-player-0002");
    backend_test::Reply ok = client.post("/v1/verified_runs", nlohmann::json{{"run", sent}, {"value", claimed}}, ticket);
    EXPECT_EQ(ok.status, 200) << ok.body.dump() << backend.output();
}

TEST_F(VerifiedRun, TheGameSendsItsBestRunWithTheUploadAndShowsTheCheckedList) {
    backend_test::ScratchDir scratch;
    backend_test::BackendProcess backend({"--sqlite", scratch.path + "/b.db"}, "verified-run-secret-0123456789");
    ASSERT_GT(backend.port(), 0) << backend.output();
    const std::string address = "http://127.0.0.1:" + std::to_string(backend.port());
    // The first message opens the rankings and the second switches to the checked list. The dump
    // waits until 0.9 s, after both, and gives two documents: the store, then the texts on screen.
    const char* kLists = "0.1 send palvelin gotoleadernow4\n0.5 send palvelin showcheckedeighth\n0.9 dump\n";
    auto docs = runScript(kLists, {"--backend", address, "--set", "myname=s:Ada"});
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_NE(last.err.find("Checked run ranked: time8_verified " + std::to_string(claimed)), std::string::npos)
        << last.err << backend.output();
    const std::string shown = fd::ranking::shownValue(fd::ranking::List::Eighth, claimed);
    EXPECT_EQ(docs[1]["rankingtitle"], "CHECKED RUNS");
    EXPECT_EQ(docs[1]["rankingrowtext1"], "1. Ada " + shown);
    EXPECT_EQ(docs[1]["mydailyscore"], "Checked: " + shown);

    // A best time the kept run does not give (set by hand) goes up to the
    // plain list alone.
    docs = runScript(kLists, {"--backend", address, "--set", "besttime8=f:5"});
    // With 5 s in the store the plain list gets -5000, but the kept run replays to the earlier
    // time. The log must therefore have no "Checked run" line, and the checked row still shows the
    // first upload.
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_EQ(last.err.find("Checked run"), std::string::npos) << last.err;
    EXPECT_EQ(docs[1]["rankingrowtext1"], "1. Ada " + shown);
    // Reads both lists straight from the backend, as another player, so the result does not rest
    // on what the game chooses to show.
    backend_test::Client client(backend.port());
    const std::string ticket = client.login("verified-run-reader");
    EXPECT_EQ(client.get("/v1/leaderboard?statistic=time8", ticket).body["entries"][0]["value"], -5000);
    EXPECT_EQ(client.get("/v1/leaderboard?statistic=time8_verified", ticket).body["entries"].size(), 1u);
}

TEST_F(VerifiedRun, TheGamesOwnBackendChecksRunsInACopyOfTheGame) {
    // No --backend: the game's own backend, beside the store, replays the
    // run in a child process.
    auto docs = runScript("0.1 send palvelin showcheckedeighth\n0.9 dump\n", {"--set", "myname=s:Ada"});
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_NE(last.err.find("Checked run ranked: time8_verified " + std::to_string(claimed)), std::string::npos)
        << last.err;
    EXPECT_EQ(docs[1]["mydailyscore"], "Checked: " + fd::ranking::shownValue(fd::ranking::List::Eighth, claimed));

    // The check itself: the verdict on standard output.
    const std::string good = (dir / "good.run").string(), bad = (dir / "bad.run").string();
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the child process opens it.
    std::ofstream(good, std::ios::binary) << sent;
    std::string changed = sent;
    // Flips the lowest bit of the middle byte, so that a '4' would become a '5'. The length does
    // not change.
    changed[changed.size() / 2] ^= 1;
    std::ofstream(bad, std::ios::binary) << changed;
    fdtest::Result r = fdtest::runMoped({"--headless", "--check-run", good});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "checked time8 " + std::to_string(claimed) + "\n");
    r = fdtest::runMoped({"--headless", "--check-run", bad});
    // Exit status 3 marks a refused run, and the reason goes to standard output, where an accepted
    // run has its "checked" line.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(r.out.rfind("refused: ", 0), 0u) << r.out;
}

}  // namespace
