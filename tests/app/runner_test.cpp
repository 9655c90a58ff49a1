// The game executable's command line, run as players and tests run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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

// Most tests here start the game binary through runMoped and judge it by its exit code, its stderr
// and the store it dumps; the others call fd::parseOptions and fd::parseScript in this process.
// The fixture adds nothing to RunFolder, which gives each test an empty folder, so runs inside one
// test share a store while separate tests do not. The exit codes expected are 0 for a good run, 1
// for script commands that fail while running, 2 for input refused at the start and 3 for failed
// saves.
class Runner : public fdtest::RunFolder {};

}  // namespace

TEST_F(Runner, SetValuesAreStoredAndDumpedWithTheirTypes) {
    Result a = runMoped({"--headless", "--store", store, "--set", "coins=i:5", "--set", "besttime4=f:12.5", "--set",
                         "myname=s:Ada", "--dump-store"});
    ASSERT_EQ(a.code, 0) << a.err;
    auto j = nlohmann::json::parse(a.out);
    // Comparing the whole object checks the type and the value together, so a 5 stored as a float
    // or as text would not pass. 12.5 has an exact float form and needs no tolerance below.
    EXPECT_EQ(j["coins"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(j["besttime4"], (nlohmann::json{{"type", "float"}, {"value", 12.5}}));
    EXPECT_EQ(j["myname"], (nlohmann::json{{"type", "string"}, {"value", "Ada"}}));
    // A second run without --set finds them again.
    Result b = runMoped({"--headless", "--store", store, "--dump-store"});
    ASSERT_EQ(b.code, 0) << b.err;
    // The second run gets no --set, so its values can come from the store file alone. Comparing
    // with all of j also shows that the second run neither added nor changed a key.
    EXPECT_EQ(nlohmann::json::parse(b.out), j);
}

TEST_F(Runner, UsageErrorsExitWithTwoAndOneLine) {
    // `mentions` is a part of the message that names the bad argument or the rule it broke. In the
    // --scene case the escape byte must come out as "?" and the 5000 letters are quoted from their
    // start.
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
        {{"--headless", "--scene", "\x1b[2J" + std::string(5000, 'x')}, "--scene: no scene \"?[2Jxxx"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, "/nonexistent/script.txt"},
        {{"--headless", "--script", "/tmp"}, "--script: /tmp: is a folder"},
        {{"--headless", "--script", "/dev/zero"}, "--script: /dev/zero: longer than the limit of 1 MiB"},
        {{"--headless", "--script", ""}, "--script needs a file path"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The store goes in right after --headless and not at the end, because the "--seconds"
        // case must keep its option as the last argument to be one without a value.
        args.insert(args.begin() + 1, {"--store", store});
        Result r = runMoped(args);
        EXPECT_EQ(r.code, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // rfind with position 0 matches only at the start of the text, so this asks for a message
        // that begins with the program's name.
        EXPECT_EQ(r.err.rfind("moped: ", 0), 0u) << r.err;
    }
}

// A run lasts --seconds rounded up to whole frames of 1/60 s.
TEST_F(Runner, SecondsRunWholeFrames) {
    // One run of the real binary ties the option to the frames played: 0.1 s times 60 is 6. The
    // table below then checks the rounding through the parser alone, without starting a process
    // for each value.
    Result r = runMoped({"--headless", "--store", store, "--seconds", "0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("ran 6 frames"), std::string::npos) << r.err;
    struct Case {
        const char* seconds;
        int frames;
    } cases[] = {{"0", 0}, {"0.0001", 1}, {"0.016666666666666666", 1}, {"0.1", 6}, {"0.11", 7}, {"1", 60}, {"2.5", 150}};
    for (const auto& c : cases) {
        const char* argv[] = {"moped", "--seconds", c.seconds};
        fd::Options o;
        std::string err;
        ASSERT_TRUE(fd::parseOptions(3, argv, o, err)) << err;
        // The parser itself rounds up and stores the result in seconds. For 0.11 the product is
        // 6.6 frames, so o.seconds must hold 7/60 and not 0.11.
        EXPECT_EQ(std::lround(*o.seconds * 60), c.frames) << c.seconds;
        // lround alone would also accept an unrounded 6.6 as 7. The tight tolerance shows that the
        // stored time is a whole number of frames.
        EXPECT_NEAR(*o.seconds * 60, c.frames, 1e-9) << c.seconds;
    }
}

// Every data file is checked at the start: a broken one stops it with exit
// code 2 and one line naming the file and the field.
TEST_F(Runner, BrokenDataFileStopsTheStart) {
    // The files are broken in a copy inside the test's folder, so the source tree's data stays as
    // it is.
    const fs::path data = dir / "data";
    // Clears the folder before copying, which also takes away a symlink or pipe that an earlier
    // case left under a data file's name.
    auto copyData = [&] {
        fs::remove_all(data);
        fs::create_directories(data);
        for (const char* f : {"catalogue.json", "opponents.json", "palette.json", "links.json"})
            fs::copy_file(fs::path(FD_SOURCE_DIR) / "data" / f, data / f);
    };
    // Replaces the first match only, which is why the nitro and speed cases are reported at entry
    // 0 of their lists. The text must occur in the file: a case whose text is gone fails here
    // instead of running with unbroken data.
    auto edit = [&](const char* file, const std::string& from, const std::string& to) {
        std::ifstream in(data / file);
        std::stringstream ss;
        ss << in.rdbuf();
        // The whole file is in memory before the stream below opens the same path with trunc and
        // empties it.
        std::string text = ss.str();
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::ofstream(data / file, std::ios::trunc) << text.replace(at, from.size(), to);
    };
    const std::string env = "FIFTYDRAG_DATA_DIR=" + data.string();
    copyData();
    // The untouched copy has to start with the same arguments and environment. Otherwise an exit
    // code of 2 further down could come from the copy or the folder and not from the damage.
    Result good = runMoped({"--headless", "--store", store, "--seconds", "0.05"}, {env});
    EXPECT_EQ(good.code, 0) << good.err;

    struct Case {
        // The lambdas run later, inside the loop, and reach `data` and `edit` by reference.
        // Building the table changes no file.
        std::function<void()> breakIt;
        std::string says;
    } cases[] = {
        {[&] { edit("opponents.json", "\"world\": 12, \"reaction\": ", "\"world\": 12, \"reaction\": \"quick\", \"x\": "); },
         "opponents.json: world code 12: field \"reaction\": expected a number, found the text \"quick\""},
        {[&] { edit("opponents.json", "\"nitro\": 0}", "\"nitro\": " + std::string(100000, '[') + "0" + std::string(100000, ']') + "}"); },
         "opponents.json: field \"opponents[0].nitro\": lists and objects nested deeper than 16 levels"},
        {[&] { edit("catalogue.json", "\"speed\": 45", "\"speed\": " + std::string(100000, '[') + "45" + std::string(100000, ']')); },
         "catalogue.json: field \"mopeds[0].speed\": lists and objects nested deeper than 16 levels"},
        {[&] {
             // The name must be free first, as a symlink cannot be created over an existing file.
             // The link's target has no end, so the reader must stop at its limit instead of
             // reading to the end of the file.
             fs::remove(data / "opponents.json");
             fs::create_symlink("/dev/zero", data / "opponents.json");
         },
         "opponents.json: longer than the limit of 1 MiB"},
        {[&] {
             // A pipe nobody writes to: refused at once, not waited on.
             fs::remove(data / "catalogue.json");
             // mkfifo also fails on a name that exists, hence the remove before it. Opening such a
             // pipe for reading normally blocks until a writer comes, so a start that did not look
             // at the file type first would hang the test.
             ASSERT_EQ(mkfifo((data / "catalogue.json").c_str(), 0600), 0);
         },
         "catalogue.json: is a pipe or a socket, not a file"},
        {[&] { fs::remove(data / "opponents.json"); }, "opponents.json: cannot be read"},
        {[&] {
             nlohmann::json cat = nlohmann::json::parse(std::ifstream(data / "catalogue.json"));
             // Dropping the last entry leaves valid JSON with every remaining moped intact. Only
             // the count is wrong, 30 against 31, so this case reaches the check on the list's
             // length.
             cat["mopeds"].erase(cat["mopeds"].size() - 1);
             std::ofstream(data / "catalogue.json", std::ios::trunc) << cat.dump();
         },
         "catalogue.json: field \"mopeds\": 30 entries, but the game has 31 moped models"},
        {[&] { edit("palette.json", "\"colour\": \"#F2730D\"", "\"colour\": \"orange\""); },
         "palette.json: entry 1 (paint 2): field \"colour\": expected a colour written \"#RRGGBB\", found the text \"orange\""},
        {[&] { fs::remove(data / "palette.json"); }, "palette.json: cannot be read"},
        {[&] {
             nlohmann::json pal = nlohmann::json::parse(std::ifstream(data / "palette.json"));
             // Keeps paints 0 to 4. The palette is still well formed by itself, and the fault
             // shows where another file points into it: an opponent's color 9 has no paint left,
             // so opponents.json is the file named.
             pal["paints"].erase(pal["paints"].begin() + 5, pal["paints"].end());
             std::ofstream(data / "palette.json", std::ios::trunc) << pal.dump();
         },
         "opponents.json: world code 1: field \"color\": 9 is past the palette's 5 paints"},
        {[&] { edit("links.json", "\"privacyPolicy\"", "\"privacy\""); },
         "links.json: links: field \"privacyPolicy\": missing"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the damage from piling up, so the message can only be
        // about the case's own change.
        copyData();
        c.breakIt();
        Result r = runMoped({"--headless", "--store", store, "--seconds", "0.05"}, {env});
        EXPECT_EQ(r.code, 2) << c.says;
        // The path in the message must lie in the test's folder, which shows that the game read
        // the copy named by the environment setting.
        EXPECT_EQ(r.err.rfind("moped: " + data.string() + "/", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first line break must be the last character, so the message is one line even when
        // the bad value is 100000 brackets deep.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err.substr(0, 300);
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
    // The --set proves that the store opened in place of the damaged one takes writes, and the
    // dump below reads the value back.
    Result r = runMoped({"--headless", "--store", store, "--set", "coins=i:1", "--dump-store"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("moved it to"), std::string::npos);
    // The damaged file is kept under a numbered name next to the store, not deleted.
    EXPECT_TRUE(fs::exists(store + ".bad-1"));
    EXPECT_EQ(nlohmann::json::parse(r.out)["coins"]["value"], 1);
}

TEST_F(Runner, UnusableStorePathIsAUsageError) {
    // The test's folder itself is passed as the store, a path that exists but cannot be opened as
    // a file.
    Result r = runMoped({"--headless", "--store", dir.string(), "--dump-store"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
}

TEST_F(Runner, ScriptCommandsOnMissingObjectsAreReported) {
    // Both lines are correct grammar, so parsing accepts them and the names are looked up only
    // when the commands run. That is why the exit code is 1 and not 2.
    std::string p = writeScript("0 send nothing starttii\n0.1 click \"no such button\"\n");
    Result r = runMoped({"--headless", "--store", store, "--script", p});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(":1: send: no active object named \"nothing\""), std::string::npos) << r.err;
    // The second command is reported too, so a failed command does not end the run before the
    // later ones.
    EXPECT_NE(r.err.find(":2: click: no active object named \"no such button\""), std::string::npos) << r.err;
}

TEST(ScriptGrammar, ParsesEveryVerb) {
    std::string in(
        "0 hold throttle\n0.25 release throttle\n1 tap up\n1 tilt -0.5\n2 click gamemenu\n"
        "2 click \"Level 1\"\n3 send gamelogic starttii\n3 send \"my obj\" go\n4 type nameinput Ada Lovelace\n"
        "5 key back\n6 dump\n6 dump scene\n7 shot a.png\n");
    fd::Script s;
    std::string err;
    ASSERT_TRUE(fd::parseScript(in, "t", s, err)) << err;
    // One command for each of the 13 lines, in file order; the indices below count from 0.
    ASSERT_EQ(s.commands.size(), 13u);
    // A bare "dump" leaves its argument empty, which tells it apart from "dump scene" in the next
    // command.
    EXPECT_EQ(s.commands[10].arg1, "");
    EXPECT_EQ(s.commands[11].arg1, "scene");
    EXPECT_EQ(s.commands[3].value, -0.5f);
    EXPECT_EQ(s.commands[5].arg1, "Level 1");
    EXPECT_EQ(s.commands[7].arg1, "my obj");
    EXPECT_EQ(s.commands[7].arg2, "go");
    // The text to type is the rest of the line and needs no quotes, unlike an object name with a
    // space in it.
    EXPECT_EQ(s.commands[8].arg2, "Ada Lovelace");
}

// Lines end in "\r\n", "\n" or a lone "\r", and keep their numbers.
TEST(ScriptGrammar, AcceptsEveryLineEnding) {
    fd::Script s;
    std::string err;
    ASSERT_TRUE(fd::parseScript("0 hold throttle\r1 release throttle\r\n\r\n3 dump\n\r5 key back", "t", s, err)) << err;
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[1].verb, "release");
    EXPECT_EQ(s.commands[2].line, 4);
    EXPECT_EQ(s.commands[3].line, 6);
    EXPECT_FALSE(fd::parseScript("0 hold throttle\r1 jump\r", "t", s, err));
    EXPECT_EQ(err.rfind("t:2: unknown verb \"jump\"", 0), 0u) << err;
}

// A message quotes bad input as a short printable excerpt, on one line.
TEST(ScriptGrammar, MessagesQuoteAShortPrintableExcerpt) {
    // The control bytes stand behind 3000 plain letters, so a short excerpt from the start would
    // miss them. Some inputs below therefore put an escape byte in front as well.
    const std::string junk = std::string(3000, 'x') + "\x01\x1b[2J\xff" + std::string(3000, 'y');
    std::vector<std::string> errors;
    {
        fd::Script s;
        std::string err;
        EXPECT_FALSE(fd::parseScript("1 " + junk, "t", s, err));
        errors.push_back(err);
        EXPECT_FALSE(fd::parseScript("\x1b[2J\x01" + junk + " hold throttle", "t", s, err));
        errors.push_back(err);
        EXPECT_FALSE(fd::parseScript("1 dump \x1b" + junk, "t", s, err));
        errors.push_back(err);
    }
    // The four values fail at different points: no type prefix on a long name, a bad number, a
    // known name without a type, and a long name together with a bad float.
    for (const std::string& arg : {"--set=" + junk, "coins=i:" + junk, "coins=" + junk, junk + "=f:" + junk}) {
        const char* argv[] = {"moped", "--set", arg.c_str()};
        fd::Options o;
        std::string err;
        EXPECT_FALSE(fd::parseOptions(3, argv, o, err));
        errors.push_back(err);
    }
    for (const std::string& arg : {junk, std::string("--seed")}) {
        // As an option by itself the junk is an unknown name, followed by an empty argument; for
        // --seed the junk is the value. Both arrays have three entries, to fit the count passed
        // below.
        const char* argv[] = {"moped", arg.c_str(), junk == arg ? "" : junk.c_str()};
        fd::Options o;
        std::string err;
        EXPECT_FALSE(fd::parseOptions(3, argv, o, err));
        errors.push_back(err);
    }
    for (const std::string& err : errors) {
        EXPECT_LT(err.size(), 200u) << err.substr(0, 300);
        // The range is space to "~". A line break fails it, and so does the byte 0xff whether char
        // is signed or not.
        for (char c : err) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << err.substr(0, 300);
    }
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
        fd::Script s;
        std::string err;
        EXPECT_FALSE(fd::parseScript(c.text, "t", s, err)) << c.text;
        // Only the start of the message is fixed, so the wording after it may carry more detail.
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}

// A save that the disk refuses is never silent: the run ends with exit code
// 3 and says so, and the store it leaves opens and holds what was saved.
TEST_F(Runner, FailedSavesEndTheRunWithThree) {
    ASSERT_EQ(fdtest::runMoped({"--headless", "--store", store, "--seconds", "0.5"}).code, 0);
    namespace fs = std::filesystem;
    // SQLite in write-ahead mode keeps recent writes in the "-wal" file until they are moved into
    // the main file, so both are counted.
    const long size = static_cast<long>(fs::file_size(store) + (fs::exists(store + "-wal") ? fs::file_size(store + "-wal") : 0));
    const std::string script = writeScript("0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n");
    // The limit holds for each file the game writes. The 2048 bytes on top leave a little room
    // over the existing store, and the race's saves have to run past it. runMoped ignores SIGXFSZ,
    // so such a write returns an error instead of killing the game.
    auto r = fdtest::runMoped({"--headless", "--store", store, "--script", script, "--seconds", "30"}, {}, size + 2048);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("save(s) failed"), std::string::npos) << r.err;
    // Without the limit this time: the store left by the failed saves must open normally and still
    // hold its coins.
    auto after = fdtest::runMoped({"--headless", "--store", store, "--dump-store"});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_NE(after.out.find("\"coins\""), std::string::npos);
}
