// The writes of one rule step are kept together or not at all, whatever
// stops the process; and opening a store is safe when cut short, raced or on
// a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store.hpp"
#include "state/keys.hpp"
#include "tests/platform/store_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// Runs `child` in a forked process and returns its exit code (-signal when
// it was killed).
template <class Child>
int inChild(Child child) {
    pid_t pid = fork();
    if (pid == 0) _exit(child());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

constexpr int kStepWrites = 5;

// From here on this process cannot grow any file by a single byte, as on a
// full disk (a write that would fails instead of stopping the process).
bool noRoomLeft() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir)) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(StoreFile, BatchIsSavedWholeAndReadsSeeIt) {
    {
        auto s = open();
        fd::Store::Batch win(*s);
        s->setInt("maa", 2);
        s->setInt("maaunlocked1", 1);
        {
            fd::Store::Batch inner(*s);  // a helper that batches its own writes
            s->setInt("coins", 16550);
        }
        EXPECT_EQ(s->getInt("coins"), 16550) << "a batch's reads see its writes";
    }
    auto s = open();
    EXPECT_EQ(s->getInt("maa"), 2);
    EXPECT_EQ(s->getInt("maaunlocked1"), 1);
    EXPECT_EQ(s->getInt("coins"), 16550);
    EXPECT_EQ(s->failedWrites(), 0);
}

// A process that stops after any write of a step leaves the step out
// entirely; one that ends the step leaves all of it.
TEST_F(StoreFile, StepCutShortAtAnyWriteLeavesNoneOfIt) {
    for (int stopAfter = 0; stopAfter <= kStepWrites; ++stopAfter) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        int code = inChild([&] {
            std::string err;
            auto s = fd::Store::open(path, err);
            if (!s) return 3;
            s->setInt("coins", 15000);
            {
                fd::Store::Batch step(*s);
                for (int k = 0; k < kStepWrites; ++k) {
                    if (k == stopAfter) _exit(0);  // the kill point
                    s->setInt(fd::key("step", k), k + 1);
                }
                s->setInt("coins", 16550);
            }
            _exit(0);
        });
        ASSERT_EQ(code, 0);
        auto s = open();
        ASSERT_TRUE(s->movedAside().empty());
        const bool whole = stopAfter == kStepWrites;
        EXPECT_EQ(s->getInt("coins"), whole ? 16550 : 15000) << "stopped after " << stopAfter;
        for (int k = 0; k < kStepWrites; ++k)
            EXPECT_EQ(s->hasKey(fd::key("step", k)), whole) << "stopped after " << stopAfter << ", key " << k;
    }
}

// A step the disk cannot take is undone in memory too, counts as one failed
// save, and the store stays usable.
TEST_F(StoreFile, StepTheDiskRefusesIsUndone) {
    {
        auto s = open();
        s->setInt("coins", 15000);
        s->setInt("maa", 1);
    }
    int code = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        std::string err;
        auto s = fd::Store::open(path, err);
        if (!s) return 3;
        // From here on no file may grow by more than a few pages: the step's
        // pages do not fit, as on a full disk.
        std::error_code ec;
        uintmax_t size = fs::file_size(path, ec) + (fs::exists(path + "-wal") ? fs::file_size(path + "-wal", ec) : 0);
        rlimit limit{size + 4096, size + 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
        {
            fd::Store::Batch win(*s);
            s->setInt("maa", 2);
            for (int k = 0; k < 64; ++k) s->setString(fd::key("big", k), std::string(2000, 'x'));
            s->setInt("coins", 16550);
        }
        if (s->failedWrites() != 1) return 5;
        if (s->getInt("maa") != 1 || s->getInt("coins") != 15000 || s->hasKey("big0")) return 6;
        return 0;
    });
    ASSERT_EQ(code, 0) << "5: not counted as one failed save; 6: the step was kept in memory";
    auto s = open();
    EXPECT_TRUE(s->movedAside().empty());
    EXPECT_EQ(s->getInt("maa"), 1);
    EXPECT_EQ(s->getInt("coins"), 15000);
    EXPECT_FALSE(s->hasKey("big0"));
    s->setInt("coins", 15001);
    s.reset();
    EXPECT_EQ(open()->getInt("coins"), 15001);
}

// A first start killed at any moment never leaves a file that the next
// start takes for another program's database.
TEST_F(StoreFile, FirstOpenKilledAnywhereLeavesAStoreOrNothing) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t pid = fork();
        if (pid == 0) {
            std::string err;
            auto s = fd::Store::open(path, err);
            if (s) s->setInt("coins", 15000);
            _exit(0);
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        auto s = open();
        ASSERT_TRUE(s) << "round " << round;
        ASSERT_TRUE(s->movedAside().empty()) << "round " << round << ": a cut-short first start was moved aside";
    }
}

// Two copies of the game started at the same moment: one of them gets the
// store, and the other says it is in use.
TEST_F(StoreFile, TwoCopiesStartedTogetherOneGetsTheStore) {
    for (int round = 0; round < 15; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t pids[2];
        for (pid_t& pid : pids) {
            pid = fork();
            if (pid == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(9);  // both start when the pipe closes
                std::string err;
                auto s = fd::Store::open(path, err);
                if (!s) _exit(err.find("another copy of the game") != std::string::npos ? 1 : 2);
                s->setInt("coins", 15000);
                usleep(100000);  // the game goes on running with the store
                _exit(0);
            }
        }
        close(go[0]);
        close(go[1]);
        int got = 0;
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2) << "round " << round << ": a failure other than the store in use";
            got += WEXITSTATUS(status) == 0;
        }
        EXPECT_GE(got, 1) << "round " << round << ": neither copy got the store";
    }
}

// A file with the game's mark whose "prefs" cannot take the game's writes
// (other columns; a view with the right columns; keys that are not unique)
// is moved aside, and a new store takes every write.
TEST_F(StoreFile, StoreOfOursWithAnotherTableLayoutIsMovedAside) {
    const char* layouts[] = {
        "CREATE TABLE prefs(name TEXT, data BLOB)",
        "CREATE TABLE t(key TEXT PRIMARY KEY, type INTEGER, value); CREATE VIEW prefs AS SELECT * FROM t",
        "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES (NULL, 0, 1), ('coins', 0, 2)",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        fs::remove_all(dir);
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA application_id = 1178882631", nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_exec(db, layout, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto s = open();
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->movedAside().empty());
        s->setInt("coins", 5);
        EXPECT_EQ(s->failedWrites(), 0);
        s.reset();
        EXPECT_EQ(open()->getInt("coins"), 5);
    }
}

// A store on a disk with no room left opens without writing a byte: every
// value reads back, each save fails, is counted and leaves nothing behind,
// and the file is as it was for the next start. Whether the last game ended
// cleanly or was killed (its write-ahead log still beside the store) makes
// no difference.
TEST_F(StoreFile, StoreOnAFullDiskOpensAndOnlyItsSavesFail) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a killed game" : "closed cleanly");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(inChild([&] {
                      std::string err;
                      auto s = fd::Store::open(path, err);
                      if (!s) return 3;
                      s->setInt("coins", 15000);
                      s->setInt("maa", 2);
                      for (int k = 0; k < 50; ++k) s->setString(fd::key("k", k), std::string(100, 'x'));
                      if (killed) _exit(0);
                      return 0;
                  }),
                  0);
        const std::vector<std::string> before = filesIn(dir);
        ASSERT_EQ(std::count(before.begin(), before.end(), "save.db-wal"), killed ? 1 : 0);

        int code = inChild([&] {
            if (!noRoomLeft()) return 4;
            std::string err;
            auto s = fd::Store::open(path, err);
            if (!s) return 5;
            if (s->getInt("coins") != 15000 || s->getInt("maa") != 2 || s->getString("k49") != std::string(100, 'x'))
                return 6;
            s->setInt("coins", 16550);
            {
                fd::Store::Batch win(*s);
                s->setInt("maa", 3);
                s->setInt("coins", 17000);
            }
            if (s->failedWrites() != 2) return 7;
            if (s->getInt("maa") != 2) return 8;
            return 0;
        });
        ASSERT_EQ(code, 0) << "5: the store did not open; 6: a value was lost; 7: a failed save was not counted; "
                              "8: a failed step was kept";
        EXPECT_EQ(filesIn(dir), before) << "no file is added or taken away";
        auto s = open();
        EXPECT_TRUE(s->movedAside().empty());
        EXPECT_EQ(s->getInt("coins"), 15000);
        EXPECT_EQ(s->getInt("maa"), 2);
        EXPECT_EQ(s->size(), 52u);
    }
}

// With no store yet and no room for one, the start fails with the disk
// named, and no journal of a store that never was is left behind.
TEST_F(StoreFile, NewStoreOnAFullDiskFailsCleanly) {
    int code = inChild([&] {
        if (!noRoomLeft()) return 4;
        std::string err;
        auto s = fd::Store::open(path, err);
        if (s) return 5;
        if (err.find("full") == std::string::npos && err.find("File too large") == std::string::npos) return 6;
        return 0;
    });
    ASSERT_EQ(code, 0) << "5: a store that cannot be written was opened; 6: the message does not name the disk";
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
    std::error_code ec;
    EXPECT_EQ(fs::file_size(path, ec), 0u) << "at most an empty file, which the next start takes as a new store";
    auto s = open();
    EXPECT_TRUE(s->movedAside().empty());
    s->setInt("coins", 1);
    EXPECT_EQ(s->failedWrites(), 0);
}
