// The garage's online parts played through the headless runner against a
// real backend process on a free loopback port.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/dump_documents.hpp"
#include "tests/services/backend/backend_test_support.hpp"

namespace {

using nlohmann::json;

// Gives each test its own server process over a database in the test's folder. playOn leaves the
// finished run in `last`, and logged() searches that, so a log check speaks of the latest run
// only. board() asks the server itself and so shows what really arrived, apart from what the game
// printed.
class OnlineScenario : public fdtest::ScriptRun {
protected:
    void SetUp() override {
        ScriptRun::SetUp();
        // Port 0 asks the system for a free port; the number really bound comes back through
        // port(), and address() builds the URL from it.
        server = std::make_unique<backend_test::BackendProcess>(
            std::vector<std::string>{"serve", "--port", "0", "--sqlite", (dir / "backend.db").string()},
            backend_test::kSecret);
        ASSERT_GT(server->port(), 0) << server->output();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
    // Runs a script on `storePath` against the server, with the platform
    // account in the test's own folder, in a garage seen before (so the
    // first start's profile does not replace the values the test sets);
    // returns the documents it printed.
    std::vector<json> playOn(const std::string& storePath, const std::string& script,
                             std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--store", storePath, "--script", writeScript(script),
                                      "--backend", address(), "--set", "newplayergarages=i:1"};
        args.insert(args.end(), extra.begin(), extra.end());
        config = "XDG_CONFIG_HOME=" + (dir / "config").string();
        last = fdtest::runMoped(args, {config});
        // ASSERT cannot be used in a function that returns a value, so a failed run still goes on
        // to the return. That is why the callers assert docs.size() before they index.
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
    std::vector<json> play(const std::string& script, std::vector<std::string> extra = {}) {
        return playOn(store, script, std::move(extra));
    }
    // The newline ties the match to the end of a log line, while its start stays open: text behind
    // a prefix is found too.
    bool logged(const std::string& line) const { return last.err.find(line + "\n") != std::string::npos; }
    // A statistic's list as the server has it.
    json board(const char* statistic) {
        backend_test::Client c(server->port());
        // Signs in as an account of its own that sends no score, so reading adds no row. The tests
        // count entries exactly, down to an empty list.
        const std::string ticket = c.login("reader-of-the-lists");
        return c.get(std::string("/v1/leaderboard?statistic=") + statistic, ticket).body["entries"];
    }

    std::unique_ptr<backend_test::BackendProcess> server;
    std::string config;
};

// One dump prints two documents, the store and then the texts. After this script docs[0] holds the
// saved values and docs[1] what the window shows.
const char* kQuarterList = "0.1 send palvelin gotoleadernow\n0.3 dump\n";

}  // namespace

TEST_F(OnlineScenario, NoNameProposesABomberAndConfirmingOpensTheQuarterList) {
    // Two dumps give four documents: 0 and 1 are the store and texts while the name is only
    // proposed, 2 and 3 the same after it is confirmed.
    auto docs = play("0.1 click openranking\n0.2 dump\n0.3 click savenamebutton\n0.5 dump\n",
                     {"--set", "besttime4=f:666"});
    ASSERT_EQ(docs.size(), 4u);
    const std::string proposal = docs[1]["InputFieldname"];
    // rfind with position 0 is a starts-with test. The rest of the proposed name is not fixed, so
    // the later checks compare with the text read here.
    ASSERT_EQ(proposal.rfind("Bomber", 0), 0u) << proposal;
    // A proposal is not yet a name: nothing is saved until the button confirms it.
    EXPECT_FALSE(docs[0].contains("myname"));
    EXPECT_EQ(docs[2]["myname"]["value"], proposal);
    EXPECT_EQ(docs[3]["rankingrowtext1"], "1. " + proposal + " 666,000 S.");
    EXPECT_EQ(docs[3]["nametext"], proposal);
    // A new player's 666 s goes up as -666000.
    EXPECT_TRUE(logged("0. " + proposal + " -666000M.")) << last.err;
    const json entries = board("time4");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["value"], -666000);
    EXPECT_EQ(entries[0]["display_name"], proposal);
}

TEST_F(OnlineScenario, NoWinsUploadNothingAndShowNoLine) {
    auto docs = play("0.1 send palvelin gotoleadernow3\n0.3 dump\n",
                     {"--set", "myname=s:Ada", "--set", "howmanyonlinewins=i:0"});
    ASSERT_EQ(docs.size(), 2u);
    // The version line shows that the list was asked for and answered, so the missing upload line
    // means a skipped upload and not a lost connection.
    EXPECT_TRUE(logged("Leaderboard version: 0")) << last.err;
    EXPECT_FALSE(logged("User statistics updated"));
    EXPECT_EQ(docs[1]["mydailyscore"], "");
    EXPECT_TRUE(board("howmanyonlinewins").empty());
}

TEST_F(OnlineScenario, TwoInstallationsWithOneNameKeepTwoAccountsAndTheTimesShowAsSeconds) {
    const std::string second = (dir / "second.db").string();
    // A store stands for an installation. Both runs share the name, the server and the config
    // folder, so only what belongs to the store can tell the two accounts apart.
    playOn(store, kQuarterList, {"--set", "myname=s:Twin", "--set", "besttime4=f:9.876"});
    auto docs = playOn(second, kQuarterList, {"--set", "myname=s:Twin", "--set", "besttime4=f:12.3456"});
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[1]["rankingrowtext1"], "1. Twin 9,876 S.");
    // The list shows what was sent, 12.3456 s rounded to 12346 ms, while the player's own line
    // below is written from the unrounded saved time.
    EXPECT_EQ(docs[1]["rankingrowtext2"], "2. Twin 12,346 S.");
    EXPECT_EQ(docs[1]["mydailyscore"], "My time: 12.3456 S.");
    const json entries = board("time4");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0]["player_id"], entries[1]["player_id"]);
    // The identifier is a secret: the store dump shows stars only.
    EXPECT_EQ(docs[0]["onlineid"]["value"], std::string(32, '*'));
}

TEST_F(OnlineScenario, BackupAndRestoreNeedASignIn) {
    // Not signed in ("ggg"): neither the backup nor the restore sends anything.
    auto docs = play("0.1 click backupbutton\n0.2 click restorebutton\n0.4 dump\n", {"--set", "coins=i:5000"});
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_FALSE(logged("Congratulations, you made your first successful API call!")) << last.err;
    EXPECT_EQ(docs[1]["backupresult"], "Sign in first to keep your coins online");
    // The restore button was pressed as well, so unchanged coins show that it left the store
    // alone.
    EXPECT_EQ(docs[0]["coins"]["value"], 5000);
}

TEST_F(OnlineScenario, ABackupOf5000RestoresItAndClearsTheUnlocks) {
    // rankingbutton signs in to the platform account. Without that click first, the backup would
    // be refused as in the test above.
    play("0.1 click rankingbutton\n0.2 click backupbutton\n0.4 dump\n", {"--set", "coins=i:5000"});
    EXPECT_TRUE(logged("Successfully updated user data")) << last.err;
    // The platform user id, half of the backup's identifier, never goes to the log.
    std::string id;
    std::getline(std::ifstream(dir / "config" / "fiftydrag" / "account"), id);
    // An empty id would be found at position 0 of any log and fail the next check for the wrong
    // reason, so the length is settled first.
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(last.err.find(id), std::string::npos) << last.err;

    // Coins start at 10 so that 5000 can only come from the server, and each unlock starts at 1 so
    // that its clearing can be seen.
    std::vector<std::string> sets{"--set", "coins=i:10"};
    for (int k = 1; k <= 17; ++k) sets.insert(sets.end(), {"--set", "unlocked" + std::to_string(k) + "=i:1"});
    for (int k = 1; k <= 9; ++k) sets.insert(sets.end(), {"--set", "unlockedmaa" + std::to_string(k) + "=i:1"});
    // The sign-in does not outlive a run, so it is repeated. The account file is still there and
    // gives the same id, which leads back to the same backup.
    auto docs = play("0.1 click rankingbutton\n0.2 click restorebutton\n0.5 dump\n", sets);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(logged("    coins == 5000")) << last.err;
    const json& st = docs[0];
    EXPECT_EQ(st["coins"]["value"], 5000);
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(st["unlocked" + std::to_string(k)]["value"], 0) << k;
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(st["unlockedmaa" + std::to_string(k)]["value"], 0) << k;
    // The garage was loaded again: the sign-in is gone with the old scene.
    EXPECT_EQ(docs[1]["backupresult"], "");
}

TEST_F(OnlineScenario, AStoppedServerLeavesTheListAndTheIndicator) {
    // Taken before the reset, because address() reads the port from the server object.
    const std::string gone = address();
    server.reset();
    // The arguments are put together here because playOn calls address(), which needs a live
    // server.
    std::vector<std::string> args{"--headless", "--store", store, "--script",
                                  writeScript("0.1 send palvelin gotoleadernow\n0.2 click rankingbutton\n"
                                              "0.3 click backupbutton\n0.5 dump\n"),
                                  "--backend", gone, "--set", "myname=s:Ada"};
    last = fdtest::runMoped(args, {"XDG_CONFIG_HOME=" + (dir / "config").string()});
    // An unreachable backend is no error of the run: the game logs it, plays the script to its end
    // and exits with 0.
    ASSERT_EQ(last.code, 0) << last.err;
    auto docs = fdtest::jsonDocuments(last.out);
    ASSERT_EQ(docs.size(), 2u);
    for (const char* l : {"Something went wrong with your first API call.  :(", "Here's some debug information:"})
        EXPECT_TRUE(logged(l)) << last.err;
    EXPECT_FALSE(logged("Leaderboard version: 0"));
    EXPECT_EQ(docs[1]["loadingtext"], "Loading rankings...") << "the waiting indicator stays";
    EXPECT_EQ(docs[1]["rankingrowtext1"], "");
    EXPECT_EQ(docs[1]["backupresult"], "The backup failed: no connection to the server");
}

TEST_F(OnlineScenario, TheButtonsEventsReachTheBackendByTheEndOfTheRun) {
    // rankingtab8 is clicked twice and the others once, so the report has to count 2 for one event
    // and 1 for the other two.
    play("0.1 click openranking\n0.2 click rankingtab8\n0.3 click rankingtab8\n0.4 click rankingbutton\n",
         {"--set", "myname=s:Ada"});
    server.reset();  // the report reads the database the server has let go
    const auto report = backend_test::runCommand(std::string(FD_BACKEND_BIN) + " report --sqlite " +
                                                 (dir / "backend.db").string());
    ASSERT_EQ(report.exitCode, 0) << report.output;
    // The padding between name and count is part of the match, so these lines also fix the
    // report's column layout.
    for (const char* line : {"rankinglistaan                    1", "rankinglistaan2                   2",
                             "faceleaderiin                     1"})
        EXPECT_NE(report.output.find(line), std::string::npos) << line << "\n" << report.output;
}

TEST(OnlineOptions, TheBackendAddressIsChecked) {
    // In turn: no scheme, a scheme with no host behind it, and a scheme other than http.
    for (const char* bad : {"127.0.0.1:8080", "http://", "ftp://x"}) {
        auto r = fdtest::runMoped({"--headless", "--backend", bad});
        // A refused command line exits with 2, apart from the 0 of a finished run.
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--backend expects an address http://HOST:PORT"), std::string::npos) << r.err;
    }
}

namespace {

// Runs without a backend address: the game starts its own beside the store.
class OwnBackend : public fdtest::ScriptRun {
protected:
    // The time is passed as text and goes into the argument unchanged. The raw output stays in
    // `last`, where a test can compare it byte for byte.
    std::vector<json> quarterList(const std::string& storePath, const char* name, const char* time) {
        std::vector<std::string> args{"--headless", "--store", storePath, "--script", writeScript(kQuarterList),
                                      "--set", "newplayergarages=i:1", "--set", std::string("myname=s:") + name,
                                      "--set", std::string("besttime4=f:") + time};
        last = fdtest::runMoped(args);
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
};

}  // namespace

TEST_F(OwnBackend, ServesTheListsOfEveryStoreInItsFolderAndKeepsThem) {
    auto first = quarterList(store, "Ada", "10.5");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1]["rankingrowtext1"], "1. Ada 10,500 S.");
    // The database lies in the store's folder and not inside the store, which is how another store
    // beside it comes to share the lists.
    EXPECT_TRUE(std::filesystem::exists(dir / "fiftydrag-backend.db"));
    // The first run has ended by now, so Ada's row below can only come from the database file.
    auto second = quarterList((dir / "other.db").string(), "Bo", "9.75");
    ASSERT_EQ(second.size(), 2u);
    // The larger value leads: Bo's -9750 is above Ada's -10500, which puts the shorter time first.
    EXPECT_EQ(second[1]["rankingrowtext1"], "1. Bo 9,750 S.");
    EXPECT_EQ(second[1]["rankingrowtext2"], "2. Ada 10,500 S.");
}

TEST_F(OwnBackend, AScriptsDumpsAreTheSameOnEveryRun) {
    // The same script on two fresh folders: each run waits for its answers,
    // so the lists land at the same frames and the dumps match byte for byte.
    quarterList(store, "Ada", "10.5");
    // Copied because the next quarterList call overwrites `last`.
    const std::string firstOut = last.out;
    // The folder holds the store and the backend's database. Left in place, they would make the
    // second run a continuation of the first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    quarterList(store, "Ada", "10.5");
    EXPECT_EQ(last.out, firstOut);
}
