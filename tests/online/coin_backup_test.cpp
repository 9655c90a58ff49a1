/*
 * Runs the coin backup and the coin restore as whole chains against the in-process backend. Each
 * test sends the chain's message to the backend object, lets frames pass until the answers are in,
 * and then looks at the saved keys, the log lines and the result text. A backup stores the coin
 * count under the account's identifier. A restore reads it back, sets all moped and track unlocks
 * to 0 and loads the garage again, so a restore that fails must leave coins, unlocks and scene as
 * they were.
 */
#include <gtest/gtest.h>

#include "state/save_keys.hpp"
#include "tests/online/online_fixture.hpp"

using namespace fd;
using fdtest::OnlineFixture;

namespace {

class CoinBackup : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // Scene 0 is the garage the restore loads again.
        fx.rt.registerScene(0, "garage", [](Scene& s) {
            // The scene loaded by a restore needs the same templates and windows as the first one,
            // or later lookups by name would find nothing.
            registerOnlineTemplates(s.runtime());
            buildOnlineWindows(s, uiCanvas(s));
        });
    }
    Store& store() { return fx.rt.store(); }
    void signedIn() { account().email = id; }
    void unlocks(int v) {
        for (int k = 1; k <= 17; ++k) keys::mopedUnlocked(k).set(store(), v);
        for (int k = 1; k <= 9; ++k) keys::trackBought(k).set(store(), v);
    }
    // After unlocks(1) the sum is 17 mopeds + 9 tracks = 26, so one number shows whether a single
    // unlock was lost.
    int unlockSum() {
        int sum = 0;
        for (int k = 1; k <= 17; ++k) sum += keys::mopedUnlocked(k).get(store());
        for (int k = 1; k <= 9; ++k) sum += keys::trackBought(k).get(store());
        return sum;
    }
    const std::string id = "player" + std::string(32, 'b');
};

}  // namespace

TEST_F(CoinBackup, NotSignedInSendsNothing) {
    // "ggg" before a sign-in, and any other identifier of three characters.
    for (const char* placeholder : {"ggg", "abc", ""}) {
        account().email = placeholder;
        send("reggauspalvelimeenjatallennus");
        send("loginpalvelimeenjalataus");
        settle();
    }
    // The call list is not cleared inside the loop, so this one check covers both messages for
    // each of the three identifiers: not even a login went out.
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_EQ(text(names::kBackupResult), "Sign in first to keep your coins online");
}

TEST_F(CoinBackup, BackupOf5000RestoresAndClearsTheUnlocks) {
    signedIn();
    keys::coins.set(store(), 5000);
    send("reggauspalvelimeenjatallennus");
    settle();
    EXPECT_TRUE(logged("Successfully updated user data")) << log();
    EXPECT_EQ(backend.account(id)->data.at("coins"), "5000");
    EXPECT_EQ(text(names::kBackupResult), "Backed up 5000 coins");

    // Local values that differ from the backup make the restore visible: 12 has to become 5000,
    // and the sum of 26 has to become 0.
    keys::coins.set(store(), 12);
    unlocks(1);
    const int loads = fx.rt.sceneLoads();
    send("loginpalvelimeenjalataus");
    settle();
    EXPECT_EQ(keys::coins.get(store()), 5000);
    EXPECT_EQ(unlockSum(), 0);
    // The sum alone does not show that the keys are still stored, so the last of each group must
    // be present.
    EXPECT_TRUE(keys::mopedUnlocked(17).present(store()) && keys::trackBought(9).present(store()));
    EXPECT_EQ(fx.rt.sceneLoads(), loads + 1) << "the garage loads again";
    for (const char* l : {"Got user data:", "    coins == 5000"}) EXPECT_TRUE(logged(l)) << l << "\n" << log();
}

// A restore that cannot use what it got writes nothing and stays in the scene.
TEST_F(CoinBackup, UnusableRestoresWriteNothing) {
    struct Case {
        Backend::UserData data;
        const char* failing;
        const char* logged;
        const char* result;
    };
    // Besides a missing entry, the refused counts are a fraction, a negative number and
    // 2147483648, one more than a 32-bit signed int can hold.
    const Case cases[] = {
        {{}, nullptr, "No user data available", "No backup found"},
        {{{"other", "1"}}, nullptr, "    other == 1", "No backup found"},  // no coin entry: not 0 coins
        {{{"coins", "12.5"}}, nullptr, "    coins == 12.5", "The backup's coin count cannot be used"},
        {{{"coins", "-300"}}, nullptr, "    coins == -300", "The backup's coin count cannot be used"},
        {{{"coins", "2147483648"}}, nullptr, "    coins == 2147483648", "The backup's coin count cannot be used"},
        {{{"coins", "5"}}, "user_data_get", "Got error retrieving user data:", "The restore failed"},
        {{{"coins", "5"}}, "login", "Something went wrong with your first API call.  :(",
         "The restore failed: no connection to the server"},
    };
    signedIn();
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier case could satisfy a later one.
        lines.clear();
        keys::coins.set(store(), 77);
        unlocks(1);
        backend.setUserData(id, c.data);
        if (c.failing) backend.failNext(c.failing);
        const int loads = fx.rt.sceneLoads();
        send("loginpalvelimeenjalataus");
        settle();
        EXPECT_EQ(keys::coins.get(store()), 77) << c.result;
        EXPECT_EQ(unlockSum(), 26) << c.result;
        EXPECT_EQ(fx.rt.sceneLoads(), loads) << c.result;
        EXPECT_TRUE(logged(c.logged)) << c.logged << "\n" << log();
        EXPECT_EQ(text(names::kBackupResult), c.result);
    }
}

TEST_F(CoinBackup, BackupFailuresAreLoggedAndShown) {
    struct Case {
        const char* failing;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"login", {"Something went wrong with your first API call.  :(", "Here's some debug information:"}},
        {"user_data_set", {"Got error setting user data Ancestor to Arthur", "server_error (500): injected failure"}},
    };
    signedIn();
    for (const Case& c : cases) {
        lines.clear();
        backend.failNext(c.failing);
        send("reggauspalvelimeenjatallennus");
        settle();
        for (const auto& l : c.logged) EXPECT_TRUE(logged(l)) << l << "\n" << log();
        // This holds for the second case only because the lines are cleared on each pass.
        EXPECT_FALSE(logged("Successfully updated user data"));
        EXPECT_NE(text(names::kBackupResult).find("failed"), std::string::npos);
    }
}
