// Two copies of the game race each other headless through a real rooms
// server on the loopback: both meet in the lobby, race, decide the winner
// each for itself from the scores the room shares, show the result and go
// back to the lobby; and a rider who drops out mid-race loses to the one
// who stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/dump_documents.hpp"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// A child process with both streams in files; killed if it outlives its time.
struct Child {
    pid_t pid = -1;
    std::string out, err;

    Child(const std::string& binary, const std::vector<std::string>& args, const fs::path& stem) {
        out = stem.string() + ".out";
        err = stem.string() + ".err";
        pid = fork();
        if (pid == 0) {
            FILE* o = std::fopen(out.c_str(), "w");
            FILE* e = std::fopen(err.c_str(), "w");
            if (o) dup2(fileno(o), 1);
            if (e) dup2(fileno(e), 2);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
    }
    // The exit code, or -1 when it had to be killed after `seconds`.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

class OnlineRaceProcesses : public fdtest::RunFolder {
protected:
    void SetUp() override {
        RunFolder::SetUp();
        server = std::make_unique<Child>(FD_ROOMS_BIN, std::vector<std::string>{"--port", "0"}, dir / "server");
        // The server prints its address once it listens.
        for (int i = 0; i < 200 && address.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string said = Child::read(server->out);
            const auto at = said.find("listening on ");
            if (at != std::string::npos && said.find('\n', at) != std::string::npos)
                address = said.substr(at + 13, said.find('\n', at) - at - 13);
        }
        ASSERT_FALSE(address.empty()) << Child::read(server->err);
    }
    void TearDown() override {
        if (server && server->pid > 0) {
            kill(server->pid, SIGTERM);
            EXPECT_EQ(server->wait(5), 0) << "the server stops cleanly";
        }
        RunFolder::TearDown();
    }

    // A rider on the starting moped, tuned by `figure`, who starts in the
    // lobby with no coins, rides with the automatic gearbox and holds the
    // throttle from 9 s on; `lines` are its lobby clicks. Both copies keep
    // four game seconds to the wall clock's one. Dumps the
    // store and the texts every second from 20 s.
    std::unique_ptr<Child> rider(const std::string& name, int figure, const std::string& lines, double seconds) {
        std::string script = lines + "9 hold throttle\n";
        for (int t = 20; t < static_cast<int>(seconds); ++t) script += std::to_string(t) + " dump\n";
        const fs::path scriptPath = dir / (name + ".txt");
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args{"--headless", "--store", (dir / (name + ".db")).string(), "--scene", "2",
                                      "--rooms", address, "--pace", "4", "--script", scriptPath.string(),
                                      "--seconds", std::to_string(seconds), "--dump-store", "--dump-texts"};
        std::vector<std::string> sets{"myname=s:" + name, "maa=i:6969", "mopoinuse=i:1", "gears=i:1",
                                      "coins=i:0", "partinuse3=i:0", "arvodura=i:100", "arvogrip=i:100",
                                      "arvowheelie=i:35", "arvospeed=i:" + std::to_string(figure),
                                      "arvoacc=i:" + std::to_string(figure)};
        for (int slot = 0; slot < 7; ++slot) sets.push_back("partcondition" + std::to_string(slot) + "=i:100");
        for (const auto& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        return std::make_unique<Child>(FD_MOPED_BIN, args, dir / name);
    }

    struct Run {
        int code = -1;
        std::vector<json> stores, texts;  // every dump, in order; the last pair is the exit's
        std::string err;
        int coins() const { return stores.back().contains("coins") ? stores.back()["coins"]["value"].get<int>() : 0; }
        int wins() const {
            return stores.back().contains("howmanyonlinewins") ? stores.back()["howmanyonlinewins"]["value"].get<int>()
                                                               : 0;
        }
        // Every result text shown, in order, without repeats.
        std::vector<std::string> results() const {
            std::vector<std::string> out;
            for (const json& t : texts)
                if (t.contains("InfoText")) {
                    const std::string s = t["InfoText"];
                    if (s.find("won") != std::string::npos && (out.empty() || out.back() != s)) out.push_back(s);
                }
            return out;
        }
    };
    static Run finish(Child& c, double seconds) {
        Run r;
        r.code = c.wait(seconds);
        r.err = Child::read(c.err);
        const auto docs = fdtest::jsonDocuments(Child::read(c.out));
        for (size_t i = 0; i + 1 < docs.size(); i += 2) {
            r.stores.push_back(docs[i]);
            r.texts.push_back(docs[i + 1]);
        }
        return r;
    }

    std::unique_ptr<Child> server;
    std::string address;
};

// The game's own server: with no --rooms the first copy starts one in its
// process when the lobby connects and names it in a log line; a second
// copy joins it with --rooms.
class OwnRoomsServer : public fdtest::RunFolder {};

// A second and more between the steps of the two players, so that each
// step's news has reached the other copy of the game.
const char* kHostLobby = "0.5 click createroombutton\n1 click readybutton\n8 click startgamebutton\n";
const char* kGuestLobby = "4 click joinrandombutton\n5 click readybutton\n";

// The seconds shown by the result's countdown, in the order shown.
std::vector<int> countdownSeconds(const std::vector<std::string>& results) {
    std::vector<int> out;
    const std::string mark = "Returning to login screen in ";
    for (const auto& r : results) {
        const auto at = r.find(mark);
        if (at == std::string::npos) continue;
        const std::string rest = r.substr(at + mark.size());
        out.push_back(rest[0] == ' ' ? 0 : std::stoi(rest));
    }
    return out;
}

}  // namespace

TEST_F(OnlineRaceProcesses, BothFinishTheFasterIsPaidAndBothGoBackToTheLobby) {
    auto ada = rider("Ada", 110, kHostLobby, 75);
    auto bo = rider("Bo", 90, kGuestLobby, 75);
    const Run a = finish(*ada, 120), b = finish(*bo, 120);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    ASSERT_FALSE(a.stores.empty());
    ASSERT_FALSE(b.stores.empty());
    // Ada's moped is the faster: she is paid the prize and an online win,
    // Bo nothing; each device decided for itself.
    EXPECT_EQ(a.coins(), 10000);
    EXPECT_EQ(a.wins(), 1);
    EXPECT_EQ(b.coins(), 0);
    EXPECT_EQ(b.wins(), 0);
    const auto aResults = a.results(), bResults = b.results();
    ASSERT_FALSE(aResults.empty()) << a.err;
    ASSERT_FALSE(bResults.empty()) << b.err;
    // The winner's own nickname after the finish, "Ada: <time>S.".
    EXPECT_EQ(aResults.front().rfind("Ada: ", 0), 0u) << aResults.front();
    EXPECT_NE(aResults.front().find("S. won  \n\nReturning to login screen in "), std::string::npos);
    EXPECT_EQ(bResults.front().rfind("Opponent won  \n\n", 0), 0u) << bResults.front();
    // The result counts down, second by second, to the way out.
    for (const auto* results : {&aResults, &bResults}) {
        const std::vector<int> shown = countdownSeconds(*results);
        ASSERT_GE(shown.size(), 5u);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i], shown[i - 1]);
        EXPECT_GE(shown.front(), 8);
    }
    // Both are back in the lobby, no longer in a room, with the wear of one ride.
    for (const Run* r : {&a, &b}) {
        ASSERT_TRUE(r->texts.back().contains("lobbystatus")) << r->texts.back().dump(1);
        EXPECT_EQ(r->texts.back()["lobbystatus"].get<std::string>().rfind("Connected as ", 0), 0u);
        EXPECT_EQ(r->stores.back()["partcondition2"]["value"], 95);
    }
    EXPECT_NE(a.err.find("StartGame!"), std::string::npos);
    EXPECT_NE(b.err.find("StartGame!"), std::string::npos);
}

TEST_F(OnlineRaceProcesses, ARiderWhoDropsOutMidRaceLosesAndTheOtherIsPaid) {
    auto ada = rider("Ada", 90, kHostLobby, 75);
    // Bo is the faster, but his game stops before the finish.
    auto bo = rider("Bo", 110, kGuestLobby, 38);
    const Run b = finish(*bo, 60);
    const Run a = finish(*ada, 120);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(b.err.find("StartGame!"), std::string::npos) << "Bo was in the race when he dropped out";
    EXPECT_EQ(a.coins(), 10000);
    EXPECT_EQ(a.wins(), 1);
    EXPECT_EQ(b.coins(), 0);
    ASSERT_FALSE(a.results().empty());
    EXPECT_EQ(a.results().front().rfind("Ada: ", 0), 0u) << a.results().front();
    EXPECT_TRUE(a.texts.back().contains("lobbystatus"));
}

TEST_F(OwnRoomsServer, ASecondCopyJoinsTheRoomOfTheFirstCopysOwnServer) {
    auto args = [&](const std::string& name, const std::string& script, double seconds) {
        const fs::path scriptPath = dir / (name + ".txt");
        std::ofstream(scriptPath) << script;
        return std::vector<std::string>{"--headless", "--store", (dir / (name + ".db")).string(), "--scene", "2",
                                        "--set", "myname=s:" + name, "--pace", "4", "--script", scriptPath.string(),
                                        "--seconds", std::to_string(seconds), "--dump-texts"};
    };
    Child host(FD_MOPED_BIN, args("Ada", "0.5 click createroombutton\n1 click readybutton\n", 16), dir / "Ada");
    // The host's log line names its server.
    std::string at;
    for (int i = 0; i < 300 && at.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string said = Child::read(host.err);
        const std::string mark = "rooms: the online race's server listens on ";
        const auto p = said.find(mark);
        if (p != std::string::npos && said.find('\n', p) != std::string::npos)
            at = said.substr(p + mark.size(), said.find('\n', p) - p - mark.size());
    }
    ASSERT_FALSE(at.empty()) << Child::read(host.err);
    std::vector<std::string> guestArgs = args("Bo", "3 click joinrandombutton\n4 click readybutton\n", 8);
    guestArgs.push_back("--rooms");
    guestArgs.push_back(at);
    Child guest(FD_MOPED_BIN, guestArgs, dir / "Bo");
    ASSERT_EQ(guest.wait(60), 0) << Child::read(guest.err);
    ASSERT_EQ(host.wait(60), 0) << Child::read(host.err);
    const auto hostTexts = fdtest::jsonDocuments(Child::read(host.out));
    const auto guestTexts = fdtest::jsonDocuments(Child::read(guest.out));
    ASSERT_EQ(guestTexts.size(), 1u);
    ASSERT_EQ(hostTexts.size(), 1u);
    // The guest saw the host's room and both riders ready in it.
    EXPECT_EQ(guestTexts[0]["lobbystatus"], "In room: Ada's room");
    EXPECT_EQ(guestTexts[0]["playerrow1"], "Ada   Ready!");
    EXPECT_EQ(guestTexts[0]["playerrow2"], "Bo   Ready!");
    // The host, after the guest had gone: alone again and still the master.
    EXPECT_EQ(hostTexts[0]["lobbystatus"], "In room: Ada's room (host)");
    EXPECT_EQ(hostTexts[0]["playerrow1"], "Ada   Ready!");
}
