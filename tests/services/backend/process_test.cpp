// fiftydrag-backend as its own process: start-up settings and refusals, two
// processes on one PostgreSQL, the embedded server's own secret, and the
// analytics report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/backend/secret_file.hpp"
#include "tests/services/backend/backend_test_support.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

// Starts the server as a child process, or in one test embedded in this one, and judges it from
// outside by exit codes, printed output, HTTP replies and the files it leaves. A test checks that
// the port is above 0 before it connects a client. Inner scopes end a server before its files are
// read or the same database is opened again, so the order of those blocks matters. The file reader
// returns an empty string for a file it cannot open.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the executable once per row and expects it to end by itself: exit code 2 for settings it
// refuses, 1 for a database it cannot open. The message is matched in part, so the wording around
// it may change.
TEST(BackendProcess, StartUpRefusesMissingOrBadSettingsClearly) {
    ScratchDir dir;
    const std::string bin = FD_BACKEND_BIN;
    const std::string db = dir.path + "/backend.sqlite";
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a process reads it.
        std::ofstream(dir.path + "/short.secret") << "short\n";
    }
    struct Case {
        std::string environment;
        std::string args;
        int exitCode;
        const char* says;
    };
    // 70000 is above 65535, the highest port. In the last row the host is the scratch folder,
    // which PostgreSQL's client takes as a socket folder, and no server has a socket there. The
    // single quotes keep that connection string, spaces included, as one argument.
    const std::vector<Case> cases = {
        {"", "--sqlite " + db, 2, "no identifier secret"},
        {"FD_BACKEND_SECRET=short", "--sqlite " + db, 2, "shorter than 16"},
        {"", "--sqlite " + db + " --secret-file " + dir.path + "/short.secret", 2, "shorter than 16"},
        {"", "--sqlite " + db + " --secret-file " + dir.path + "/none", 2, "cannot read the secret file"},
        {"FD_BACKEND_SECRET=0123456789abcdef0123", "", 2, "no database"},
        {"FD_BACKEND_SECRET=0123456789abcdef0123", "--sqlite " + db + " --port 70000", 2, "bad value for --port"},
        {"FD_BACKEND_SECRET=0123456789abcdef0123", "--sqlite " + db + " --fast", 2, "unknown option --fast"},
        {"FD_BACKEND_SECRET=0123456789abcdef0123", "--config " + dir.path + "/none.json", 2,
         "cannot read the settings file"},
        {"FD_BACKEND_SECRET=0123456789abcdef0123", "--postgres 'host=" + dir.path + " port=1 dbname=none'", 1,
         "cannot open the PostgreSQL database"},
    };
    for (const auto& c : cases) {
        // env -u first drops any secret inherited from whoever runs the tests, then the row's own
        // assignment sets one. Without it the "no identifier secret" row would depend on the
        // caller's environment. Paths are not quoted, so they must hold no spaces.
        auto result = runCommand("env -u FD_BACKEND_SECRET " + c.environment + " " + bin + " " + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args << ": " << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.args << ": " << result.output;
    }
    // No database file was made by a refused start.
    EXPECT_FALSE(std::ifstream(db).good());
}

TEST(BackendProcess, ServesFromASettingsFileOnLoopbackAndKeepsOnlyTheIdentifiersHash) {
    ScratchDir dir;
    const std::string db = dir.path + "/backend.sqlite";
    std::ofstream(dir.path + "/settings.json")
        << json{{"sqlite", db}, {"secret", "settings-file-secret-0123"}, {"ticket_seconds", 60}}.dump();
    const std::string customId = "PlatformUser1234567890";
    std::string player;
    {
        // The secret argument is empty, so the one in the settings file has to be used; the second
        // start below confirms it by finding the account with that same text.
        BackendProcess backend({"--config", dir.path + "/settings.json"}, "");
        ASSERT_GT(backend.port(), 0) << backend.output();
        EXPECT_NE(backend.output().find("listening on 127.0.0.1:"), std::string::npos);
        Client client(backend.port());
        Reply login = client.post("/v1/login", json{{"custom_id", customId}, {"create_account", true}});
        ASSERT_EQ(login.status, 200);
        EXPECT_EQ(login.body["expires_in"], 60);
        player = login.body["player_id"];
        std::string ticket = login.body["ticket"];
        EXPECT_EQ(client.post("/v1/user_data", json{{"data", {{"coins", "5000"}}}}, ticket).status, 200);
    }
    // SQLite in write-ahead mode can keep recent rows in the -wal file, so both files are
    // searched. If there is no -wal file it adds nothing.
    std::string stored = readFile(db) + readFile(db + "-wal");
    EXPECT_EQ(stored.find(customId), std::string::npos);
    // The same secret from the environment finds the same account.
    BackendProcess again({"--sqlite", db}, "settings-file-secret-0123");
    ASSERT_GT(again.port(), 0) << again.output();
    // With create_account false a login cannot hide a mismatch by making a new account: a
    // different secret would give a different hash and find nobody.
    Reply login = Client(again.port()).post("/v1/login", json{{"custom_id", customId}, {"create_account", false}});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.body.value("player_id", ""), player);
}

TEST(BackendProcess, TwoProcessesOnOnePostgresGiveTheSameAnswers) {
    if (!PostgresDatabase::installed()) GTEST_SKIP() << "PostgreSQL 15 is not installed (/usr/lib/postgresql/15)";
    PostgresDatabase database;
    ASSERT_FALSE(database.url().empty());
    const std::string secret = "shared-secret-0123456789";
    // Both processes need the same secret, because the identifier hashes and the ticket signatures
    // are keyed with it.
    BackendProcess a({"--postgres", database.url()}, secret);
    BackendProcess b({"--postgres", database.url()}, secret);
    ASSERT_GT(a.port(), 0) << a.output();
    ASSERT_GT(b.port(), 0) << b.output();
    Client onA(a.port());
    Client onB(b.port());

    // An account made on one is found by the other, and either's ticket
    // serves on both.
    Reply made = onA.post("/v1/login", json{{"custom_id", "install-A"}, {"create_account", true}});
    ASSERT_EQ(made.status, 200);
    Reply found = onB.post("/v1/login", json{{"custom_id", "install-A"}, {"create_account", false}});
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.body["player_id"], made.body["player_id"]);
    std::string ticketFromA = made.body["ticket"];
    EXPECT_EQ(onB.post("/v1/display_name", json{{"display_name", "Ann"}}, ticketFromA).status, 200);

    // Players alternate between the processes; both rank them alike.
    std::vector<std::string> tickets = {ticketFromA};
    // Odd players log in through B and even ones through A. tickets[i] belongs to the player named
    // "P" plus i, and tickets[0] to Ann.
    for (int i = 1; i < 6; ++i) {
        Client& via = i % 2 ? onB : onA;
        std::string ticket = via.login("install-" + std::to_string(i));
        ASSERT_EQ(via.post("/v1/display_name", json{{"display_name", "P" + std::to_string(i)}}, ticket).status, 200);
        tickets.push_back(ticket);
    }
    // Higher values rank first: P1 and P4 at -8500, Ann and P2 at -9000, then P3 and P5. Equal
    // values are expected in the order they were sent, so P1 stands before P4 and Ann before P2.
    const std::vector<int64_t> times = {-9'000, -8'500, -9'000, -10'000, -8'500, -12'000};
    for (size_t i = 0; i < tickets.size(); ++i) {
        // The parity is the reverse of the login loop, so each time goes through the process that
        // did not issue the ticket.
        Client& via = i % 2 ? onA : onB;
        ASSERT_EQ(via.post("/v1/statistics", json{{"statistic", "time4"}, {"value", times[i]}}, tickets[i]).status,
                  200);
    }
    // Two different players ask, so equal bodies also show that the reply holds nothing particular
    // to the caller.
    Reply fromA = onA.get("/v1/leaderboard?statistic=time4&start=0&max=100", tickets[1]);
    Reply fromB = onB.get("/v1/leaderboard?statistic=time4&start=0&max=100", tickets[2]);
    ASSERT_EQ(fromA.status, 200);
    EXPECT_EQ(fromA.body, fromB.body);
    std::vector<std::string> order;
    for (const auto& entry : fromA.body["entries"]) order.push_back(entry["display_name"]);
    EXPECT_EQ(order, (std::vector<std::string>{"P1", "P4", "Ann", "P2", "P3", "P5"}));
    // Six first results, each raising the version by one.
    EXPECT_EQ(fromA.body["version"], 6);

    // What one process changes, the other's next read shows, though it read
    // the board just before: a new best, and a new name.
    ASSERT_EQ(onB.post("/v1/statistics", json{{"statistic", "time4"}, {"value", -8'000}}, tickets[5]).status, 200);
    Reply afterBest = onA.get("/v1/leaderboard?statistic=time4", tickets[1]);
    EXPECT_EQ(afterBest.body["entries"][0]["display_name"], "P5");
    ASSERT_EQ(onB.post("/v1/display_name", json{{"display_name", "Annie"}}, tickets[0]).status, 200);
    Reply afterName = onA.get("/v1/leaderboard?statistic=time4", tickets[1]);
    // P5's -8000 has moved it from last to first, giving P5, P1, P4, Ann, so the renamed player is
    // at index 3.
    EXPECT_EQ(afterName.body["entries"][3]["display_name"], "Annie");
    EXPECT_EQ(afterName.body, onB.get("/v1/leaderboard?statistic=time4", tickets[2]).body);

    EXPECT_EQ(onA.post("/v1/user_data", json{{"data", {{"coins", "321"}}}}, tickets[3]).status, 200);
    EXPECT_EQ(onB.get("/v1/user_data", tickets[3]).body, (json{{"data", {{"coins", "321"}}}}));
}

// No secret is set here, so the server has to make one and store it at secretPathFor's path. The
// second server gets the same settings and must read that file instead of writing a new one.
TEST(BackendEmbedded, MakesItsSecretAtFirstStartAndKeepsItBesideTheDatabase) {
    ScratchDir dir;
    backend::Settings settings;
    settings.sqlitePath = dir.path + "/game_backend.sqlite";
    const std::string secretPath = backend::secretPathFor(settings.sqlitePath);
    std::string player;
    {
        backend::Server server(settings);
        ASSERT_TRUE(server.start()) << server.error();
        struct stat info {};
        ASSERT_EQ(stat(secretPath.c_str(), &info), 0);
        // The mask leaves the permission bits: read and write for the owner, nothing for group or
        // others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(readFile(secretPath).size(), 65u);  // 32 bytes in hex and a newline
        Reply login = Client(server.port()).post("/v1/login", json{{"custom_id", "device-1"}, {"create_account", true}});
        ASSERT_EQ(login.status, 200);
        player = login.body["player_id"];
    }
    std::string secret = readFile(secretPath);
    backend::Server restarted(settings);
    ASSERT_TRUE(restarted.start()) << restarted.error();
    EXPECT_EQ(readFile(secretPath), secret);
    // A fresh secret would hash device-1 differently, and this login, which may not create an
    // account, would then find none.
    Reply login = Client(restarted.port()).post("/v1/login", json{{"custom_id", "device-1"}, {"create_account", false}});
    EXPECT_EQ(login.body.value("player_id", ""), player);

    // A shared database needs the secret given: each server making its own
    // would split the accounts.
    backend::Settings shared;
    // This address could not be connected to anyway, so a failed start alone proves little; the
    // error text must name the secret.
    shared.postgresUrl = "host=" + dir.path + " port=1 dbname=none";
    backend::Server refused(shared);
    EXPECT_FALSE(refused.start());
    EXPECT_NE(refused.error().find("secret"), std::string::npos) << refused.error();
}

TEST(BackendProcess, ReportPrintsEventCountsAndTheFunnelByDay) {
    ScratchDir dir;
    const std::string db = dir.path + "/backend.sqlite";
    const int64_t day = 20'447;  // 2025-12-25
    {
        BackendProcess backend({"--sqlite", db}, "report-secret-0123456789");
        ASSERT_GT(backend.port(), 0) << backend.output();
        Client client(backend.port());
        for (const char* who : {"ann", "ben"}) {
            std::string ticket = client.login(who);
            // Times are in seconds, day * 86400 being midnight UTC, so all the events fall within
            // the first minutes of one day.
            json events = json::array({{{"name", "playday"}, {"time", day * 86400 + 100}},
                                       {{"name", "tracks"}, {"time", day * 86400 + 200}, {"params", {{"track", 3}}}}});
            if (std::string(who) == "ann") events.push_back({{"name", "avaapartsmenun"}, {"time", day * 86400 + 300}});
            ASSERT_EQ(client.post("/v1/events", json{{"events", events}}, ticket).status, 200);
        }
    }
    auto report = runCommand(std::string(FD_BACKEND_BIN) + " report --sqlite " + db);
    ASSERT_EQ(report.exitCode, 0) << report.output;
    EXPECT_NE(report.output.find("playday                           2"), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("avaapartsmenun                    1"), std::string::npos) << report.output;
    // Without --funnel the built-in steps are used. The columns read 2, 2, 1, 0: both players took
    // the first two steps, ann alone the third, and nobody the fourth. The match includes the
    // padding, so a change of column width breaks it.
    EXPECT_NE(report.output.find("2025-12-25               2               2               1               0"),
              std::string::npos)
        << report.output;
    auto chosen = runCommand(std::string(FD_BACKEND_BIN) + " report --sqlite " + db + " --funnel tracks,playday");
    // Tracks was sent after playday, yet naming it first still counts both players twice: the
    // funnel asks whether a step happened that day, not in which order. The newline shows that the
    // chosen steps replace the built-in ones, with no further columns.
    EXPECT_NE(chosen.output.find("2025-12-25               2               2\n"), std::string::npos) << chosen.output;
}

}  // namespace
}  // namespace backend_test
