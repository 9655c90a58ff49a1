// A headless run without the presentation work (the default) and the same
// run with it (--presentation: meshes built, particles and skid marks
// simulated, the clips' samples made) print the same store, texts and scene
// byte for byte, at the end and once or twice a second on the way (so a
// sound that ended at another moment would show): skipping what only a
// player sees or hears changes no rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_moped.hpp"

namespace {

struct PresentationCase {
    const char* name;
    const char* script;  // in bench/scripts
    double seconds;      // of the whole run
    int dumpsPerSecond;  // scene dumps on the way
    std::vector<std::string> args;
};

const PresentationCase kRuns[] = {
    {"quarter mile race", "quarter_mile_race.txt", 42.5, 2, {"--seed", "3"}},
    {"highway minute", "highway_minute.txt", 61, 2, {"--set", "maa=i:1001", "--scene", "1"}},
    // Restarts reuse what the loads before kept (meshes, clips, the physics
    // world's pools).
    {"three races in one process", "race_restarts.txt", 126, 1, {"--seed", "3"}},
};

class PresentationDumps : public fdtest::RunFolder {
protected:
    // The benchmark's script with scene dumps on the way.
    std::string scriptWithDumps(const PresentationCase& c) {
        std::ifstream in(std::string(FD_SOURCE_DIR "/bench/scripts/") + c.script);
        std::stringstream text;
        text << in.rdbuf() << "\n";
        for (int n = 1; n < c.seconds * c.dumpsPerSecond; ++n)
            text << static_cast<double>(n) / c.dumpsPerSecond << " dump scene\n";
        return writeScript(text.str());
    }
    fdtest::Result run(const PresentationCase& c, bool presentation, const std::string& storeName) {
        std::vector<std::string> args{"--headless", "--store", (dir / storeName).string(), "--script",
                                      scriptWithDumps(c), "--seconds", std::to_string(c.seconds)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (const char* dump : {"--dump-store", "--dump-texts", "--dump-scene"}) args.push_back(dump);
        if (presentation) args.push_back("--presentation");
        return fdtest::runMoped(args);
    }
};

TEST_F(PresentationDumps, DumpsAreTheSameWithAndWithoutPresentationWork) {
    for (const PresentationCase& c : kRuns) {
        SCOPED_TRACE(c.name);
        const fdtest::Result without = run(c, false, std::string("without_") + c.name + ".db");
        const fdtest::Result with = run(c, true, std::string("with_") + c.name + ".db");
        ASSERT_EQ(without.code, 0) << without.err;
        ASSERT_EQ(with.code, 0) << with.err;
        // The dumps hold something of the race: a store, texts, a scene.
        EXPECT_NE(without.out.find("\"coins\""), std::string::npos);
        EXPECT_NE(without.out.find("\"speedtext\""), std::string::npos);
        EXPECT_NE(without.out.find("\"audio\""), std::string::npos);
        EXPECT_TRUE(without.out == with.out) << "the dumps differ; first at byte "
                                             << std::mismatch(without.out.begin(), without.out.end(),
                                                              with.out.begin(), with.out.end())
                                                        .first -
                                                    without.out.begin();
        EXPECT_EQ(without.err, with.err);
    }
}

}  // namespace
