/*
 * Checks the sign-in to the platform account, a file under XDG_CONFIG_HOME, first through
 * signInLocalAccount alone and then through the LeaderboardManager component. The fixture points
 * that variable at a folder of its own and collects the log in `lines`; both settings belong to
 * the whole process, so TearDown puts the former ones back. A test picks success or failure by
 * moving the variable before the call, as the path is looked up anew at each sign-in. The masking
 * that the log line relies on is tested last, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.hpp"
#include "online/platform_account.hpp"
#include "platform/backend.hpp"
#include "tests/engine/scene_fixture.hpp"

using namespace fd;
namespace fs = std::filesystem;

namespace {

// A config folder of the test's own for the account file.
struct SignIn : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("fd_account_" + std::to_string(getpid()));
    // Empty means the variable was not set, and TearDown then unsets it.
    std::string oldXdg;
    std::vector<std::string> lines;
    std::function<void(std::string_view)> oldSink;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldXdg = x;
        useConfig(dir / "config");
        oldSink = setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        // The test's sink captures `this`, so it has to be replaced before the fixture is
        // destroyed.
        setLogSink(oldSink);
        if (oldXdg.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
        fs::remove_all(dir);
    }
    void useConfig(const fs::path& p) { setenv("XDG_CONFIG_HOME", p.c_str(), 1); }
};

}  // namespace

TEST_F(SignIn, TheAccountIdIsMadeOnceAndKeptOutsideTheStore) {
    PlatformUser first, again;
    std::string error;
    ASSERT_TRUE(signInLocalAccount(first, error)) << error;
    EXPECT_FALSE(first.name.empty());
    EXPECT_EQ(first.id.size(), 32u);
    // Only the owner may read or write the file (mode 600), since the id in it is a secret.
    EXPECT_EQ(fs::status(dir / "config" / "fiftydrag" / "account").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(signInLocalAccount(again, error)) << error;
    EXPECT_EQ(again.id, first.id);
}

TEST_F(SignIn, FailuresSayWhyAndLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a file where the folder goes",
         [&] {
             // A folder cannot be created below a regular file, so the account has nowhere to go.
             std::ofstream(dir / "blocked") << "x";
             useConfig(dir / "blocked");
         }},
        {"an account file that holds no id",
         [&] {
             fs::create_directories(dir / "bad" / "fiftydrag");
             std::ofstream(dir / "bad" / "fiftydrag" / "account") << "not an id\n";
             useConfig(dir / "bad");
         }},
    };
    for (const Case& c : cases) {
        c.arrange();
        PlatformUser user;
        std::string error;
        EXPECT_FALSE(signInLocalAccount(user, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::ifstream in(dir / "bad" / "fiftydrag" / "account");
    std::string kept;
    std::getline(in, kept);
    // A file that cannot be understood is kept as it was and not replaced by a new id.
    EXPECT_EQ(kept, "not an id");
}

TEST_F(SignIn, TheComponentKeepsTheIdentityAndLogsTheIdMasked) {
    fdtest::SceneFixture fx;
    fx.load([](Scene& s) {
        // x = 9990 is the menu's place out of view; a successful sign-in moves it to 0, a failed
        // one leaves it.
        s.create("shopmenu").setLocalPosition({9990, 0, 0});
        s.create("rankingbutton").add<LeaderboardManager>();
    });
    auto& m = *fx.rt.scene()->find("rankingbutton")->get<LeaderboardManager>();
    EXPECT_EQ(m.email, "ggg");
    EXPECT_EQ(m.myname, "wtf");

    std::ofstream(dir / "blocked") << "x";
    useConfig(dir / "blocked");
    m.invoke("kirjaaennenostoo");
    // A failed sign-in keeps both starting values, so the component still counts as not signed in.
    EXPECT_EQ(m.email, "ggg");
    EXPECT_EQ(m.myname, "wtf");
    EXPECT_EQ(fx.rt.scene()->find("shopmenu")->localPosition().x, 9990);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Authentication failed");

    useConfig(dir / "config");
    lines.clear();
    m.invoke("kirjaaennenostoo");
    PlatformUser user;
    std::string error;
    ASSERT_TRUE(signInLocalAccount(user, error));
    // name + id is the backup's identifier, which is why the log line below carries the id masked.
    EXPECT_EQ(m.email, user.name + user.id);
    EXPECT_EQ(m.myname, user.name);
    EXPECT_EQ(fx.rt.scene()->find("shopmenu")->localPosition().x, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Authentication successful" + user.name + maskedSecret(user.id));
    EXPECT_EQ(lines[0].find(user.id), std::string::npos) << "the id never goes to the log";
    // The platform's own leaderboard operations are there and do nothing.
    EXPECT_TRUE(m.invoke("addscoretofastest"));
    EXPECT_TRUE(m.invoke("ShowLeaderboard"));
    EXPECT_EQ(m.email, user.name + user.id);
}

TEST(MaskedSecret, ShowsAtMostThreeCharacters) {
    // The mask keeps the length: 3 characters and 13 stars for 16. The five of "short" are hidden
    // altogether.
    EXPECT_EQ(maskedSecret("0123456789abcdef"), "012*************");
    EXPECT_EQ(maskedSecret("short"), "*****");
    EXPECT_EQ(maskedSecret(""), "");
}
