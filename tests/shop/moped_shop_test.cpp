// The shop's selection, buying and the storage's moves, on a store of
// their own: whole records move, short coins or a moped in use buy
// nothing, and a change cut short at any write leaves all of it or none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/random.hpp"
#include "platform/store.hpp"
#include "shop/moped_record.hpp"
#include "shop/moped_shop.hpp"
#include "state/save_keys.hpp"

namespace {

using fd::MopedRecord;

// A moped record whose 19 values all differ from each other and from a
// new moped's, so a value copied into the wrong place shows.
MopedRecord distinct(int moped, int base) {
    MopedRecord r;
    // The number can be 0, which stands for no moped, while paint, stages and conditions are still
    // filled in. Tests use such a record to see what happens to leftovers.
    r.moped = moped;
    for (int i = 0; i < 4; ++i) r.colors[size_t(i)] = base + i;
    for (int i = 0; i < 7; ++i) r.stages[size_t(i)] = (base + i) % 5;
    // Base 10 gives conditions from -10 to -4 and base 30 gives 50 to 56, so values below zero
    // have to survive the trip through the store too.
    for (int i = 0; i < 7; ++i) r.conditions[size_t(i)] = base * 3 + i - 40;
    return r;
}

TEST(MopedShop, SelectionObeysTheCategoryAndTheShopSize) {
    struct Case {
        int category, count, lo, hi;
    };
    // Categories 0 and 1 split the mopeds at 11 and 12, and the range must hold for a shop of 4 as
    // for one of 10. Category 2 must offer nothing even when 10 are asked for, so its empty range
    // 0 to -1 is never compared.
    const Case cases[] = {{0, 10, 0, 11}, {0, 4, 0, 11}, {1, 10, 12, 30}, {1, 4, 12, 30}, {2, 10, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + ", " + std::to_string(c.count) + " mopeds");
        // One generator with a fixed seed serves all 200 visits of a case: the visits differ from
        // each other, yet a failing run can be repeated exactly.
        fd::Random random(7);
        std::set<int> seen;
        for (int visit = 0; visit < 200; ++visit) {
            const std::vector<int> picks = fd::drawShopSelection(c.category, c.count, random);
            if (c.category == 2) {
                EXPECT_TRUE(picks.empty());
                continue;
            }
            ASSERT_EQ(picks.size(), size_t(c.count));
            if (c.category == 0) {
                EXPECT_EQ(picks[0], 0) << "the first moped always leads the small ones";
            }
            for (int p : picks) {
                EXPECT_GE(p, c.lo);
                EXPECT_LE(p, c.hi);
                seen.insert(p);
            }
        }
        if (c.category != 2) {
            // In category 0 the low end is met by the fixed first pick, so it is 11, 12 and 30
            // that must turn up through the draws. An off-by-one in the upper bound would show
            // here.
            EXPECT_TRUE(seen.count(c.lo) && seen.count(c.hi)) << "both ends of the range are drawn";
        }
    }
}

TEST(MopedShop, BuyingTakesTheCoinsAndGivesAWholeNewMoped) {
    struct Case {
        const char* what;
        int coins, inUse, price;
        fd::Purchase outcome;
        int coinsAfter, mopedAfter;
    };
    // The refusals sit right at their conditions: 2999 is one coin short of 3000, and the moped in
    // use is met with a price of 0, so coins can't be the reason. The free moped shows that an
    // empty purse is enough when the price is 0.
    const Case cases[] = {
        {"enough coins", 15000, 0, 3000, fd::Purchase::Bought, 12000, 5},
        {"a free shop moped", 0, 0, 0, fd::Purchase::Bought, 0, 5},
        {"coins short", 2999, 0, 3000, fd::Purchase::ShortOfCoins, 2999, 0},
        {"a moped in use", 15000, 2, 0, fd::Purchase::MopedInUse, 15000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = fd::Store::memory();
        fd::keys::coins.set(*st, c.coins);
        // With inUse 0 the record still carries paint and worn parts. A purchase that wrote just
        // the moped number would leave them behind and fail the comparison with a new record.
        MopedRecord before = distinct(c.inUse, 20);
        fd::writeMopedInUse(*st, before);
        EXPECT_EQ(fd::buyMoped(*st, 5, c.price), c.outcome);
        EXPECT_EQ(fd::keys::coins.get(*st), c.coinsAfter);
        const MopedRecord after = fd::readMopedInUse(*st);
        EXPECT_EQ(after.moped, c.mopedAfter);
        if (c.outcome == fd::Purchase::Bought) {
            EXPECT_EQ(after, fd::newMopedRecord(5)) << "stock parts at 100, no paint";
        } else {
            EXPECT_EQ(after, before) << "nothing bought, nothing changed";
        }
    }
}

TEST(MopedStorage, ActionsMoveWholeRecords) {
    const MopedRecord used = distinct(4, 10);
    const MopedRecord stored = distinct(9, 30);
    struct Case {
        const char* what;
        bool inUse, inSlot;
        fd::StorageAction action;
    };
    const Case cases[] = {{"swap", true, true, fd::StorageAction::Swap},
                          {"take", false, true, fd::StorageAction::Take},
                          {"store", true, false, fd::StorageAction::Put},
                          {"nothing to move", false, false, fd::StorageAction::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = fd::Store::memory();
        MopedRecord u = used, s = stored;
        // Clearing the number alone makes the place count as empty but keeps its other values, so
        // a move into it has to overwrite all of them, not just the number.
        if (!c.inUse) u.moped = 0;
        if (!c.inSlot) s.moped = 0;
        fd::writeMopedInUse(*st, u);
        fd::writeStorageSlot(*st, 5, s);
        // Slot 4 holds a third record next to the slot being worked on, to catch a write under the
        // wrong slot number.
        fd::writeStorageSlot(*st, 4, distinct(2, 50));
        EXPECT_EQ(fd::applyStorageAction(*st, 5), c.action);
        const MopedRecord nowUsed = fd::readMopedInUse(*st), nowSlot = fd::readStorageSlot(*st, 5);
        switch (c.action) {
            case fd::StorageAction::Swap:
                EXPECT_EQ(nowUsed, stored);
                EXPECT_EQ(nowSlot, used);
                break;
            case fd::StorageAction::Take:
                EXPECT_EQ(nowUsed, stored);
                EXPECT_EQ(nowSlot.moped, 0) << "the slot is empty";
                break;
            case fd::StorageAction::Put: {
                EXPECT_EQ(nowSlot, used);
                MopedRecord left = used;
                left.moped = 0;
                left.colors = {};
                EXPECT_EQ(nowUsed, left) << "no moped in use; its paint is cleared, its parts stay and are ignored";
                break;
            }
            case fd::StorageAction::None:
                // Even the leftovers of the two empty places must stay as they were when there is
                // nothing to move.
                EXPECT_EQ(nowUsed, u);
                EXPECT_EQ(nowSlot, s);
                break;
        }
        EXPECT_EQ(fd::readStorageSlot(*st, 4), distinct(2, 50)) << "the other slots stay as they were";
    }
}

// Runs `change` on a file store in a child that stops after its n-th write,
// for every n, and hands the store each stop left behind to `check` with
// whether the change had finished.
void stoppedAtEveryWrite(const std::function<void(fd::Store&)>& prepare, const std::function<void(fd::Store&)>& change,
                         const std::function<void(fd::Store&, bool)>& check) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("fd_shop_" + std::to_string(getpid()));
    const std::string path = (dir / "save.db").string();
    // The loop needs no write count in advance. For a change of three writes, rounds 1 to 3 stop
    // after each write in turn, and round 4 gets to the end and breaks the loop.
    for (int stopAt = 1;; ++stopAt) {
        // Each round starts from an empty directory, or it would run on what the previous stop
        // left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t pid = fork();
        if (pid == 0) {
            std::string err;
            // The child opens the store itself after the fork, so no open store is shared between
            // the two processes.
            auto st = fd::Store::open(path, err);
            if (!st) _exit(3);
            prepare(*st);
            int writes = 0;
            // The hook is set after prepare, so the count starts with the first write of the
            // change and the starting state is always complete.
            st->setAfterWrite([&] {
                // _exit ends the child at once, without destructors or exit handlers, so the store
                // gets no chance to finish or undo the change on its way out.
                if (++writes == stopAt) _exit(0);
            });
            change(*st);
            _exit(1);  // finished before the stop
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "stop at " << stopAt;
        // The exit code carries the result: 0 is a stop at a write, 1 a finished change, and 3 a
        // store that didn't open, which the next assertion rejects.
        const bool finished = WEXITSTATUS(status) == 1;
        ASSERT_TRUE(finished || WEXITSTATUS(status) == 0) << "stop at " << stopAt;
        std::string err;
        // Opening the file anew makes the check see what a next start of the game would read, not
        // anything the child held in memory.
        auto st = fd::Store::open(path, err);
        ASSERT_TRUE(st) << err;
        SCOPED_TRACE("stopped after write " + std::to_string(stopAt));
        check(*st, finished);
        if (finished) break;
    }
    fs::remove_all(dir);
}

TEST(MopedShop, PurchaseCutShortAtAnyWriteIsWholeOrAbsent) {
    stoppedAtEveryWrite(
        [](fd::Store& st) {
            fd::keys::coins.set(st, 15000);
            // The number must be 0 here, since a moped in use would make buyMoped refuse and no
            // write would be tested.
            fd::writeMopedInUse(st, distinct(0, 20));
        },
        [](fd::Store& st) { fd::buyMoped(st, 7, 3000); },
        [](fd::Store& st, bool finished) {
            const MopedRecord r = fd::readMopedInUse(st);
            // 15000 less 3000 is 12000. The coins decide which of the two states is expected, and
            // the record must then agree: paying without the moped fails, and so does the moped
            // without paying.
            const bool bought = fd::keys::coins.get(st) == 12000;
            EXPECT_EQ(r.moped == 7, bought);
            EXPECT_EQ(r == fd::newMopedRecord(7), bought);
            if (!bought) {
                EXPECT_EQ(r, distinct(0, 20));
            }
            // Without this, a purchase that never wrote anything would pass as absent at every
            // stop.
            if (finished) {
                EXPECT_TRUE(bought);
            }
        });
}

TEST(MopedStorage, SwapCutShortAtAnyWriteIsWholeOrAbsent) {
    stoppedAtEveryWrite(
        [](fd::Store& st) {
            fd::writeMopedInUse(st, distinct(4, 10));
            fd::writeStorageSlot(st, 2, distinct(9, 30));
        },
        [](fd::Store& st) { fd::applyStorageAction(st, 2); },
        [](fd::Store& st, bool finished) {
            const MopedRecord used = fd::readMopedInUse(st), slot = fd::readStorageSlot(st, 2);
            // The record in use decides which state is expected of the slot. If moped 9 were in
            // use and still in slot 2, it would exist twice, and the slot comparison fails.
            const bool swapped = used == distinct(9, 30);
            EXPECT_EQ(slot, swapped ? distinct(4, 10) : distinct(9, 30));
            if (!swapped) {
                EXPECT_EQ(used, distinct(4, 10));
            }
            if (finished) {
                EXPECT_TRUE(swapped);
            }
        });
}

}  // namespace
