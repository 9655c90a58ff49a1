/*
 * Checks what the store promises its callers: typed reads with defaults, values that outlast a
 * reopen, and files it cannot use either moved aside or refused with a message. Tests on disk
 * write through one handle, close it, and look again through a second. Several use a plain SQLite
 * connection between the two to plant bad content or to inspect what was left. Closing first
 * matters, because a store that is still open makes the next open of its path fail.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.hpp"
#include "platform/store.hpp"
#include "tests/platform/store_fixture.hpp"
#include "state/keys.hpp"

namespace fs = std::filesystem;


TEST(StoreKeys, JoinWordsAndNumbers) {
    EXPECT_EQ(fd::key("mopopart", 3, "inslot", 5), "mopopart3inslot5");
    EXPECT_EQ(fd::key(12, "exhaustpaid", 0), "12exhaustpaid0");
    EXPECT_EQ(fd::key("maaunlockedd", -1), "maaunlockedd-1");
    EXPECT_EQ(fd::key("partinuse", 0), "partinuse0");
}

TEST(StoreMemory, MissingKeysAndWrongTypesReadTheDefault) {
    auto s = fd::Store::memory();
    EXPECT_EQ(s->getInt("coins"), 0);
    EXPECT_EQ(s->getFloat("besttime4"), 0.0f);
    EXPECT_EQ(s->getString("myname"), "");
    EXPECT_FALSE(s->hasKey("coins"));
    s->setInt("coins", 15000);
    // A stored int is not converted: 15000 read as a float gives the default 0, and the failed
    // read leaves the int in place.
    EXPECT_EQ(s->getFloat("coins"), 0.0f);
    EXPECT_EQ(s->getString("coins"), "");
    EXPECT_EQ(s->getInt("coins"), 15000);
    // A read never creates a key.
    EXPECT_FALSE(s->hasKey("reaction"));
    // Writing another type replaces the key's type.
    s->setFloat("coins", 1.5f);
    EXPECT_EQ(s->getInt("coins"), 0);
    EXPECT_EQ(s->getFloat("coins"), 1.5f);
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("coins"));
}

TEST_F(StoreFile, ValuesSurviveReopeningExactly) {
    {
        auto s = open();
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // its negation would have a wider type.
        s->setInt("coins", -2147483647 - 1);
        s->setFloat("besttime4", 12.345678f);
        // This lies below the smallest normal float, about 1.18e-38, so flushing it to zero or
        // rounding it through a short decimal text would break the exact comparison after
        // reopening.
        s->setFloat("tiny", 1e-38f);
        s->setString("myname", "Ada \"the\" rider \xc3\xa4");
        s->setString("empty", "");
        // The quote in this key would end an SQL string literal if the key were pasted into a
        // statement. It has to come back as an ordinary key.
        s->setInt("a'); DROP TABLE prefs; --", 7);
    }
    auto s = open();
    EXPECT_EQ(s->getInt("coins"), -2147483647 - 1);
    EXPECT_EQ(s->getFloat("besttime4"), 12.345678f);
    EXPECT_EQ(s->getFloat("tiny"), 1e-38f);
    EXPECT_EQ(s->getString("myname"), "Ada \"the\" rider \xc3\xa4");
    EXPECT_TRUE(s->hasKey("empty"));
    EXPECT_EQ(s->getInt("a'); DROP TABLE prefs; --"), 7);
    // Six different keys were set; the count includes the one holding an empty string, which is
    // present and not treated as missing.
    EXPECT_EQ(s->size(), 6u);
    EXPECT_TRUE(s->movedAside().empty());
}

// How hard a commit waits for the disk is a choice of the open, not of the
// file: a store written one way opens the other way with every value.
TEST_F(StoreFile, EitherDurabilityOpensTheOthersFile) {
    using D = fd::Store::Durability;
    int n = 0;
    // Each pass writes under one durability and reads under the other, on the same file. The round
    // keys pile up, so the third pass, with n at 2, must find round0 to round2 and a besttime4 of
    // 14.5, the last value written.
    for (D write : {D::PowerCut, D::KilledProcess, D::PowerCut}) {
        {
            std::string err;
            auto s = fd::Store::open(path, err, write);
            ASSERT_TRUE(s) << err;
            s->setInt(fd::key("round", n), n);
            s->setFloat("besttime4", 12.5f + static_cast<float>(n));
        }
        std::string err;
        auto s = fd::Store::open(path, err, write == D::PowerCut ? D::KilledProcess : D::PowerCut);
        ASSERT_TRUE(s) << err;
        EXPECT_TRUE(s->movedAside().empty());
        for (int k = 0; k <= n; ++k) EXPECT_EQ(s->getInt(fd::key("round", k)), k);
        EXPECT_EQ(s->getFloat("besttime4"), 12.5f + static_cast<float>(n));
        ++n;
    }
}

TEST_F(StoreFile, DeleteAllIsPersistent) {
    {
        auto s = open();
        s->setInt("coins", 5);
        s->deleteAll();
        // Written after the wipe, so the reopened store shows that deleteAll removed the earlier
        // key without touching later writes.
        s->setInt("Switch", 4);
    }
    auto s = open();
    EXPECT_FALSE(s->hasKey("coins"));
    EXPECT_EQ(s->getInt("Switch"), 4);
}

TEST_F(StoreFile, GarbageFileIsMovedAsideNeverOverwritten) {
    const std::string junk = "this is not a database, but somebody's notes\n";
    { std::ofstream(path) << junk; }
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), 0u);
    ASSERT_FALSE(s->movedAside().empty());
    std::ifstream in(s->movedAside());
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, junk);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("moved it to"), std::string::npos);
    s->setInt("coins", 1);  // the new store works
    // Closes the handle before the next open, which would otherwise be refused because the store
    // is in use.
    s.reset();
    EXPECT_EQ(open()->getInt("coins"), 1);
}

TEST_F(StoreFile, ForeignDatabaseIsMovedAside) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A sound SQLite file, but with somebody else's table. Being readable as a database is not
    // enough for the store to adopt it.
    sqlite3_exec(db, "CREATE TABLE photos(id INTEGER); INSERT INTO photos VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->movedAside().empty());
    sqlite3_open(s->movedAside().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // Preparing this against the moved file proves that the table is still there, and the count of
    // 1 that its row is too.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM photos", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(StoreFile, TruncatedStoreIsMovedAside) {
    {
        auto s = open();
        // At least 60,000 bytes of values, enough to fill many pages, so that cutting the file in
        // half really loses data.
        for (int i = 0; i < 300; ++i) s->setString(fd::key("k", i), std::string(200, 'x'));
    }
    // Fold the write-ahead log in, then cut the file in half.
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // Leaving write-ahead mode also removes the log file, so no second copy of the pages is
        // left beside the store to make up for the missing half.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Taken before the open, since afterwards path names the new, empty store and only the moved
    // file has the old length.
    auto size = fs::file_size(path);
    fs::resize_file(path, size / 2);
    std::string err;
    auto s = fd::Store::open(path, err);
    ASSERT_TRUE(s) << err;
    ASSERT_FALSE(s->movedAside().empty());
    EXPECT_EQ(fs::file_size(s->movedAside()), size / 2);
    EXPECT_EQ(s->size(), 0u);
}

// A file with the store's mark but no table yet, whose first page is
// damaged, is moved aside byte for byte: nothing is written to it first.
TEST_F(StoreFile, DamagedFileWithNoTableIsMovedAsideAsItWas) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The page size is set while the database is still empty, so it takes effect. With no tables
    // the whole file is a single page of 1024 bytes, which the size check below relies on.
    sqlite3_exec(db, "PRAGMA page_size=1024; PRAGMA application_id = 1178882631; VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(bytes.size(), 1024u);
    // The database header fills the first 100 bytes, so the page's own header starts at offset
    // 100. Its bytes 1 and 2 hold the offset of the first free block, high byte first: 0x03f0, or
    // 1008.
    bytes[101] = '\x03';  // the page's first free block points past its end
    bytes[102] = '\xf0';
    { std::ofstream(path, std::ios::binary) << bytes; }
    auto s = open();
    ASSERT_TRUE(s);
    ASSERT_FALSE(s->movedAside().empty());
    std::ifstream in(s->movedAside(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
    s->setInt("coins", 1);
    // A failed write would show up in this counter, so zero means that the replacement store took
    // the value.
    EXPECT_EQ(s->failedWrites(), 0);
}

TEST_F(StoreFile, UnusablePathsAreReportedNotCrashed) {
    std::string err;
    EXPECT_EQ(fd::Store::open(dir.string(), err), nullptr);
    EXPECT_NE(err.find("folder"), std::string::npos);
    // Root is not held back by permission bits, so the opens below would succeed and the checks
    // would fail.
    if (geteuid() != 0) {
        fs::create_directories(dir / "ro");
        // The folder can still be listed and entered, but no file can be created in it.
        chmod((dir / "ro").c_str(), 0500);
        err.clear();
        EXPECT_EQ(fd::Store::open((dir / "ro" / "save.db").string(), err), nullptr);
        EXPECT_FALSE(err.empty());
        // A store file the player may read but not write.
        const std::string locked = (dir / "locked.db").string();
        fd::Store::open(locked, err)->setInt("coins", 7);
        chmod(locked.c_str(), 0400);
        err.clear();
        EXPECT_EQ(fd::Store::open(locked, err), nullptr);
        EXPECT_NE(err.find("read-only"), std::string::npos) << err;
        // Lack of write permission is not damage, so the file must keep its name.
        EXPECT_FALSE(fs::exists(locked + ".bad-1"));
    }
    // A pipe or a device (directly or by a link) is refused at once, never
    // read from, moved aside or given a journal beside it.
    mkfifo((dir / "pipe").c_str(), 0600);
    fs::create_symlink(dir / "pipe", dir / "link");
    for (const char* name : {"pipe", "link"}) {
        const std::string at = (dir / name).string();
        // The open runs in a child so that a blocked one cannot hang the test run. If the alarm
        // fires, its signal ends the child, WIFEXITED is false and the check fails. The child
        // leaves through _exit to skip the exit handlers and buffered output it inherited.
        pid_t pid = fork();
        if (pid == 0) {
            alarm(5);  // a read of the pipe would wait for ever
            std::string e;
            _exit(fd::Store::open(at, e) == nullptr && e.find("not a regular file") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": not refused, or the open waited";
        // Checked on the pipe itself for both names, so an open through the link may not replace
        // the link's target either.
        EXPECT_TRUE(fs::is_fifo(dir / "pipe")) << name;
        EXPECT_FALSE(fs::exists(at + "-journal")) << name;
        EXPECT_FALSE(fs::exists(at + ".bad-1")) << name;
    }
    // A regular file where a folder should be.
    { std::ofstream(dir / "file") << "x"; }
    err.clear();
    EXPECT_EQ(fd::Store::open((dir / "file" / "save.db").string(), err), nullptr);
    EXPECT_FALSE(err.empty());
}

TEST(StoreDefaultPath, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text old points to. Later old serves only to
    // tell an unset variable from a set one.
    std::string keep = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/fdxdg", 1);
    EXPECT_EQ(fd::Store::defaultPath(), "/tmp/fdxdg/fiftydrag/save.db");
    if (old)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// A second game started on the same store must not take it for damaged.
TEST_F(StoreFile, StoreInUseIsLeftAloneAndReported) {
    auto first = open();
    first->setInt("coins", 77);
    std::string err;
    auto second = fd::Store::open(path, err);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(err.find("locked"), std::string::npos) << err;
    // Releases the lock so that the last open can succeed and show the value untouched by the
    // refused attempt.
    first.reset();
    EXPECT_FALSE(fs::exists(path + ".bad-1"));
    EXPECT_EQ(open()->getInt("coins"), 77);
}

// A row whose value is not of its key's type (NULL, text under a number)
// reads as missing, says so in the log, and is left in the file.
TEST_F(StoreFile, ValuesOfAnotherTypeReadAsMissing) {
    open()->setFloat("besttime8", 9.5f);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Three cases: a NULL under a float key, text under type 0, and a proper number under type 0.
    // Only the last one may be read.
    sqlite3_exec(db,
                 "UPDATE prefs SET value = NULL WHERE key = 'besttime8';"
                 "INSERT INTO prefs VALUES ('coins', 0, 'lots'), ('maa', 0, 7)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto s = open();
    EXPECT_FALSE(s->hasKey("besttime8"));
    EXPECT_FALSE(s->hasKey("coins"));
    EXPECT_EQ(s->getInt("maa"), 7);
    int noted = 0;
    for (const auto& l : logs) noted += l.find("another type") != std::string::npos;
    // One line each for besttime8 and coins; maa is valid and adds none.
    EXPECT_EQ(noted, 2);
    s.reset();
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3) << "the rows stay as they were";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A key from the file goes into the log as one short printable line,
// whatever bytes it holds.
TEST_F(StoreFile, KeysInLogLinesAreShortAndPrintable) {
    open()->setInt("coins", 1);
    // The explicit length of 13 keeps the bytes after the embedded zero. The literal is split
    // after \x01 because the b and e of "bell" would otherwise be read as more hex digits.
    const std::string keys[] = {"two\nlines", std::string("nul\0and\x01" "bell\x07", 13), "\xff\xfe not text",
                                std::string(5000, 'k')};
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, 0, 'text under a number')", -1, &st, nullptr);
    for (const auto& k : keys) {
        // Binding with a length carries the embedded zero into the file. The statement must be
        // reset after each step before the next key can be bound.
        sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Drops lines from the first open, so the count below is exactly one line per planted key.
    logs.clear();
    auto s = open();
    ASSERT_EQ(logs.size(), std::size(keys));
    for (const auto& l : logs) {
        EXPECT_LT(l.size(), 160u) << l;
        // Holds whether char is signed or not: bytes from 0x80 up are either negative and fail the
        // first test, or large and fail the second.
        for (char c : l) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << l;
    }
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("\"two\\x0alines\"") != std::string::npos; }));
    EXPECT_EQ(s->getInt("coins"), 1);
}
