// Recorded runs through the game binary: a headless race recorded with
// --record replays with --replay to the same store bit for bit, the best
// run of the distance is kept beside the save store, and a run file that
// was changed, cut short, made by another build or asks for impossible
// input is refused with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/run_file.hpp"
#include "app/run_recorder.hpp"
#include "tests/app/dump_documents.hpp"

namespace {

constexpr const char* kLaunch =
    "0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n"
    "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n45 tilt 0.3\n";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunFileScenario : public fdtest::ScriptRun {
protected:
    std::string runFile() const { return (dir / "race.run").string(); }
    void record() {
        runScript(kLaunch, {"--record", runFile(), "--dump-store"});
        recorded = last.out;
    }
    fdtest::Result replay(const std::string& file) {
        return fdtest::runMoped({"--headless", "--replay", file, "--dump-store"});
    }
    std::string recorded;
};

TEST_F(RunFileScenario, ARecordedRaceReplaysToTheSameStoreBitForBit) {
    record();
    const fdtest::Result again = replay(runFile());
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, recorded);
    EXPECT_NE(again.err.find("replayed"), std::string::npos);

    fd::RunFile run;
    std::string error;
    ASSERT_TRUE(fd::readRunFile(runFile(), run, error)) << error;
    const auto st = fdtest::jsonDocuments(recorded).at(0);
    EXPECT_FLOAT_EQ(run.finishTime, st["besttime8"]["value"].get<float>());
    ASSERT_FALSE(run.path.empty());
    EXPECT_NEAR(run.path.front().t, 0, 0.05f) << "the path starts at the green lamp";
    // The first race of the distance is its best: kept for the ghost.
    fd::RunFile best;
    ASSERT_TRUE(fd::readRunFile(fd::RunRecorder::bestRunFile(store, 1), best, error)) << error;
    EXPECT_FLOAT_EQ(best.finishTime, run.finishTime);
}

TEST_F(RunFileScenario, AWindowReplaysARunToTheSameStoreAsTheRecording) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    // A short launch, so the window's replay at the recorded pace stays
    // short too.
    runScript("0.5 click startracebutton\n2 hold clutch\n4 hold throttle\n5 release clutch\n6 tap up\n",
              {"--record", runFile(), "--dump-store", "--seconds", "8"});
    const std::string shortRun = last.out;
    const fdtest::Result window = fdtest::runMoped({"--replay", runFile(), "--dump-store"});
    ASSERT_EQ(window.code, 0) << window.err;
    EXPECT_EQ(window.out, shortRun);
    EXPECT_NE(window.err.find("replayed"), std::string::npos) << window.err;
}

TEST_F(RunFileScenario, BadRunFilesAreRefusedWithTheirReason) {
    record();
    const std::string good = slurp(runFile());
    fd::RunFile run;
    std::string error;
    ASSERT_TRUE(fd::readRunText(good, run, error)) << error;

    auto changedByte = good;
    changedByte[good.size() / 2] = changedByte[good.size() / 2] == '1' ? '2' : '1';
    fd::RunFile otherBuild = run;
    otherBuild.build = "another-build";
    fd::RunFile impossible = run;
    impossible.frames.at(3).before.push_back({fd::InputEvent::Kind::Tilt, {}, 0, 0, 0, 5.0f});
    fd::RunFile noSuchControl = run;
    noSuchControl.frames.at(3).before.push_back({fd::InputEvent::Kind::Press, "jump", 0, 0, 0, 0});
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a changed byte", changedByte, "checksum"},
        {"cut short", good.substr(0, good.size() / 3), "cut short"},
        {"another build", fd::writeRunText(otherBuild), "recorded by build another-build"},
        {"a tilt past full", fd::writeRunText(impossible), "a tilt outside -1..1"},
        {"a control the game lacks", fd::writeRunText(noSuchControl), "no control the game has"},
        {"not a run", "hello\n", "not a run file"},
        {"oversized", std::string(fd::RunFile::kMaxBytes + 10, ' '), "longer than the limit"},
    };
    for (const Case& c : cases) {
        const std::string file = (dir / "bad.run").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const fdtest::Result r = replay(file);
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
}

}  // namespace
