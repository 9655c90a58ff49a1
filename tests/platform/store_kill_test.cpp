// A writer process is killed at random moments; every write it had
// acknowledged must be in the store afterwards, and the store must open.
// This holds for the game's store and for one opened to survive a power cut.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/store.hpp"
#include "state/keys.hpp"

namespace fs = std::filesystem;

namespace {

// Child: writes counter keys of all three types forever, acknowledging each
// returned write on the pipe.
[[noreturn]] void writer(const std::string& path, fd::Store::Durability durability, int ackFd, int start) {
    std::string err;
    auto s = fd::Store::open(path, err, durability);
    if (!s) _exit(3);
    for (int n = start;; ++n) {
        s->setInt(fd::key("i", n), n);
        s->setFloat(fd::key("f", n), static_cast<float>(n) + 0.25f);
        s->setString(fd::key("s", n), std::to_string(n));
        s->setInt("last", n);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

}  // namespace

class StoreDurability : public ::testing::TestWithParam<fd::Store::Durability> {};

TEST_P(StoreDurability, KilledWriterLosesNoAcknowledgedWrite) {
    fs::path dir = fs::temp_directory_path() / ("fd_kill_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "save.db").string();
    std::mt19937 rng(12345);
    int acknowledged = -1;
    const int rounds = 250;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(path, GetParam(), fds[1], acknowledged + 1);
        }
        close(fds[1]);
        int n;
        // Odd rounds kill at any moment, during the open and recovery too;
        // even rounds let the writer acknowledge one write first, so the run
        // always makes progress however slow the machine is.
        if (round % 2 == 0 && read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
        usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
        close(fds[0]);

        std::string err;
        auto s = fd::Store::open(path, err);
        ASSERT_TRUE(s) << "round " << round << ": " << err;
        ASSERT_TRUE(s->movedAside().empty()) << "round " << round << ": the store was judged damaged";
        if (acknowledged >= 0) {
            ASSERT_GE(s->getInt("last"), acknowledged) << "round " << round;
            // Spot-check the newest acknowledged write and a few older ones.
            for (int k : {acknowledged, acknowledged / 2, 0}) {
                ASSERT_EQ(s->getInt(fd::key("i", k)), k) << "round " << round;
                ASSERT_EQ(s->getFloat(fd::key("f", k)), static_cast<float>(k) + 0.25f);
                ASSERT_EQ(s->getString(fd::key("s", k)), std::to_string(k));
            }
        }
    }
    // Every acknowledged key of the whole run is there.
    std::string err;
    auto s = fd::Store::open(path, err);
    ASSERT_TRUE(s);
    for (int k = 0; k <= acknowledged; ++k) ASSERT_EQ(s->getInt(fd::key("i", k)), k);
    EXPECT_GE(acknowledged, rounds / 2 - 1) << "every even round acknowledges at least one write";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Durabilities, StoreDurability,
                         ::testing::Values(fd::Store::Durability::KilledProcess, fd::Store::Durability::PowerCut),
                         [](const auto& info) {
                             return info.param == fd::Store::Durability::PowerCut ? "PowerCut" : "KilledProcess";
                         });
