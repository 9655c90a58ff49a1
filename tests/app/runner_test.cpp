// The game executable's command line, run as players and tests run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/options.hpp"
#include "app/script.hpp"
#include "run_moped.hpp"

namespace fs = std::filesystem;

using fdtest::Result;
using fdtest::runMoped;

namespace {

class Runner : public fdtest::RunFolder {};

}  // namespace

TEST_F(Runner, SetValuesAreStoredAndDumpedWithTheirTypes) {
    Result a = runMoped({"--headless", "--store", store, "--set", "coins=i:5", "--set", "besttime4=f:12.5", "--set",
                         "myname=s:Ada", "--dump-store"});
    ASSERT_EQ(a.code, 0) << a.err;
    auto j = nlohmann::json::parse(a.out);
    EXPECT_EQ(j["coins"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(j["besttime4"], (nlohmann::json{{"type", "float"}, {"value", 12.5}}));
    EXPECT_EQ(j["myname"], (nlohmann::json{{"type", "string"}, {"value", "Ada"}}));
    // A second run without --set finds them again.
    Result b = runMoped({"--headless", "--store", store, "--dump-store"});
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(nlohmann::json::parse(b.out), j);
}

TEST_F(Runner, UsageErrorsExitWithTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--headless", "--frobnicate"}, "--frobnicate"},
        {{"--headless", "--set", "coins=5"}, "i:, f: or s:"},
        {{"--headless", "--set", "coins=i:12x"}, "12x"},
        {{"--headless", "--set", "coins=i:99999999999"}, "32-bit"},
        {{"--headless", "--seed", "-4"}, "--seed"},
        {{"--headless", "--seconds"}, "needs a value"},
        {{"--headless", "--scene", "77"}, "77"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, "/nonexistent/script.txt"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"--store", store});
        Result r = runMoped(args);
        EXPECT_EQ(r.code, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("moped: ", 0), 0u) << r.err;
    }
}

TEST_F(Runner, BadScriptNamesFileLineAndExpectation) {
    std::string p = writeScript("# warm up\n0.5 hold throttle\n\n1.0 hold rocket\n");
    Result r = runMoped({"--headless", "--store", store, "--script", p});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(p + ":4: hold expects a control"), std::string::npos) << r.err;
}

TEST_F(Runner, CorruptStoreIsMovedAsideAndTheGameStarts) {
    { std::ofstream(store) << "garbage garbage garbage garbage"; }
    Result r = runMoped({"--headless", "--store", store, "--set", "coins=i:1", "--dump-store"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("moved it to"), std::string::npos);
    EXPECT_TRUE(fs::exists(store + ".bad-1"));
    EXPECT_EQ(nlohmann::json::parse(r.out)["coins"]["value"], 1);
}

TEST_F(Runner, UnusableStorePathIsAUsageError) {
    Result r = runMoped({"--headless", "--store", dir.string(), "--dump-store"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
}

TEST_F(Runner, ScriptCommandsOnMissingObjectsAreReported) {
    std::string p = writeScript("0 send nothing starttii\n0.1 click \"no such button\"\n");
    Result r = runMoped({"--headless", "--store", store, "--script", p});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(":1: send: no active object named \"nothing\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":2: click: no active object named \"no such button\""), std::string::npos) << r.err;
}

TEST(ScriptGrammar, ParsesEveryVerb) {
    std::istringstream in(
        "0 hold throttle\n0.25 release throttle\n1 tap up\n1 tilt -0.5\n2 click gamemenu\n"
        "2 click \"Level 1\"\n3 send gamelogic starttii\n3 send \"my obj\" go\n4 type nameinput Ada Lovelace\n"
        "5 key back\n6 dump\n6 dump scene\n7 shot a.png\n");
    fd::Script s;
    std::string err;
    ASSERT_TRUE(fd::parseScript(in, "t", s, err)) << err;
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[10].arg1, "");
    EXPECT_EQ(s.commands[11].arg1, "scene");
    EXPECT_EQ(s.commands[3].value, -0.5f);
    EXPECT_EQ(s.commands[5].arg1, "Level 1");
    EXPECT_EQ(s.commands[7].arg1, "my obj");
    EXPECT_EQ(s.commands[7].arg2, "go");
    EXPECT_EQ(s.commands[8].arg2, "Ada Lovelace");
}

TEST(ScriptGrammar, RejectsWithFileAndLine) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"abc hold throttle", "t:1: expected a time"},
        {"-1 hold throttle", "t:1: expected a time"},
        {"1", "t:1: expected a verb"},
        {"1 jump", "t:1: unknown verb \"jump\""},
        {"1 tilt 2", "t:1: tilt expects a number from -1 to 1"},
        {"1 key menu", "t:1: key expects \"back\""},
        {"1 dump nonsense", "t:1: dump expects nothing or \"scene\", got \"nonsense\""},
        {"1 dump scene now", "t:1: unexpected text"},
        {"1 shot picture.jpg", "t:1: shot expects a file name ending in .png"},
        {"\n\n1 send gamelogic", "t:3: send expects an operation"},
        {"1 hold throttle now", "t:1: unexpected text"},
        {"1 click \"open", "t:1: click: unclosed quote"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        fd::Script s;
        std::string err;
        EXPECT_FALSE(fd::parseScript(in, "t", s, err)) << c.text;
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}
