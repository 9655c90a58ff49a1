// fiftydrag-backend's settings: where each comes from and which wins.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "services/backend/options.hpp"
#include "tests/services/backend/backend_test_support.hpp"

namespace backend_test {
namespace {

// Writes settings and secret files into a scratch folder, then puts a table of command lines and
// environments through readOptions and compares the settings that come out. The rows climb through
// the sources: the settings file alone, the command line over it, the environment's secret over
// the file's, and --secret-file over the environment. The environment is passed in as a function,
// so the variables of the test's own process play no part. The report command, which has its own
// rules, comes last.
TEST(BackendOptions, TheCommandLineWinsOverTheEnvironmentAndTheSettingsFile) {
    ScratchDir dir;
    const std::string config = dir.path + "/settings.json";
    const std::string fileSecret = dir.path + "/file.secret";
    const std::string lineSecret = dir.path + "/line.secret";
    // The two secret files end in \n and \r\n, while the expected secrets have neither, so a line
    // ending must not become part of the secret.
    std::ofstream(fileSecret) << "secret-from-secret-file-in-settings\n";
    std::ofstream(lineSecret) << "secret-from-command-line-file\r\n";
    std::ofstream(config) << R"({"host": "0.0.0.0", "port": 8080, "sqlite": "from-file.sqlite",
                                "secret": "secret-written-in-settings", "ticket_seconds": 60})";
    const std::string withFileSecret = dir.path + "/with_file_secret.json";
    // The path is pasted into the JSON unescaped, so it must hold no quote or backslash.
    std::ofstream(withFileSecret) << R"({"sqlite": "a.sqlite", "secret": "ignored-when-a-file-is-named",
                                        "secret_file": ")" + fileSecret + "\"}";

    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
        std::string host;
        int port;
        std::string sqlite;
        std::string secret;
        int ticketSeconds;
    };
    const std::vector<Case> cases = {
        {{"--config", config}, {}, "0.0.0.0", 8080, "from-file.sqlite", "secret-written-in-settings", 60},
        {{"--config", config, "--host", "127.0.0.2", "--port", "0", "--sqlite", "line.sqlite"},
         {},
         "127.0.0.2",
         0,
         "line.sqlite",
         "secret-written-in-settings",
         60},
        {{"--config", config}, {{"FD_BACKEND_SECRET", "secret-from-environment"}}, "0.0.0.0", 8080,
         "from-file.sqlite", "secret-from-environment", 60},
        {{"serve", "--config", config, "--secret-file", lineSecret, "--ticket-seconds", "30"},
         {{"FD_BACKEND_SECRET", "secret-from-environment"}},
         "0.0.0.0",
         8080,
         "from-file.sqlite",
         "secret-from-command-line-file",
         30},
        {{"--config", withFileSecret}, {}, "127.0.0.1", 0, "a.sqlite", "secret-from-secret-file-in-settings", 3600},
        {{"--sqlite", "b.sqlite"}, {{"FD_BACKEND_SECRET", "secret-from-environment"}}, "127.0.0.1", 0, "b.sqlite",
         "secret-from-environment", 3600},
    };
    for (const auto& c : cases) {
        backend::Options options;
        std::string error;
        // Null means the variable is not set. The returned pointer stays good during the call
        // because it points into the row's own map.
        auto environment = [&](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        ASSERT_TRUE(backend::readOptions(c.args, environment, options, error)) << c.args.back() << ": " << error;
        EXPECT_FALSE(options.report);
        EXPECT_EQ(options.settings.host, c.host) << c.args.back();
        EXPECT_EQ(options.settings.port, c.port) << c.args.back();
        EXPECT_EQ(options.settings.sqlitePath, c.sqlite) << c.args.back();
        EXPECT_EQ(options.settings.hashSecret, c.secret) << c.args.back();
        EXPECT_EQ(options.settings.ticketSeconds, c.ticketSeconds) << c.args.back();
    }

    // The report needs no secret, and takes its own steps.
    backend::Options report;
    std::string error;
    ASSERT_TRUE(backend::readOptions({"report", "--sqlite", "c.sqlite", "--funnel", "a,,b"},
                                     [](const char*) -> const char* { return nullptr; }, report, error))
        << error;
    EXPECT_TRUE(report.report);
    // The empty piece between the two commas is dropped, so "a,,b" gives two steps.
    EXPECT_EQ(report.funnelSteps, (std::vector<std::string>{"a", "b"}));
    // A secret is supplied here so that --funnel is the one thing left to refuse: the option
    // belongs to report and is unknown when serving.
    backend::Options serving;
    EXPECT_FALSE(backend::readOptions({"--sqlite", "c.sqlite", "--funnel", "a"},
                                      [](const char*) -> const char* { return "secret-from-environment"; }, serving,
                                      error));
    EXPECT_EQ(error, "unknown option --funnel");
}

}  // namespace
}  // namespace backend_test
