// The dumps of three headless runs (the store, the texts and the scene at
// the end) are kept in tests/app/dumps/ and must come out the same byte for
// byte: work that only makes the game quicker changes no result, and a
// change that does change one shows here with the first line that moved.
// A change meant to alter a race rewrites the kept files with
//   FD_WRITE_DUMPS=1 build/fd_tests --gtest_filter='KeptDumps.*'
// and the difference goes into its commit for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_moped.hpp"

namespace {

struct KeptRun {
    const char* name;
    const char* script;  // in bench/scripts; its dumps are kept in tests/app/dumps as NAME.dump
    std::vector<std::string> args;
};

const KeptRun kKeptRuns[] = {
    {"quarter mile race", "quarter_mile_race", {"--seed", "3"}},
    // Restarts reuse what the loads before kept.
    {"three races in one process", "race_restarts", {"--seed", "3"}},
    // The moped and figures of the highway minute in docs/performance.md.
    {"highway minute",
     "highway_minute",
     {"--set", "maa=i:1001", "--set", "mopoinuse=i:20", "--set", "arvospeed=i:130", "--set", "arvoacc=i:86", "--set",
      "arvowheelie=i:62", "--set", "arvogrip=i:88", "--set", "arvodura=i:94", "--scene", "1", "--seconds", "61"}},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line and column of the first byte where two texts differ, and both lines.
std::string firstDifference(const std::string& kept, const std::string& now) {
    size_t at = 0;
    while (at < kept.size() && at < now.size() && kept[at] == now[at]) ++at;
    const size_t lineStart = kept.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const int line = 1 + static_cast<int>(std::count(kept.begin(), kept.begin() + static_cast<long>(from), '\n'));
    auto lineOf = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
    return "line " + std::to_string(line) + ", column " + std::to_string(at - from + 1) + "\n  kept: " +
           lineOf(kept) + "\n  now:  " + lineOf(now);
}

class KeptDumps : public fdtest::RunFolder {};

TEST_F(KeptDumps, RunsDumpTheKeptStoreTextsAndScene) {
    const bool rewrite = std::getenv("FD_WRITE_DUMPS") != nullptr;
    for (const KeptRun& c : kKeptRuns) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--headless", "--store", (dir / (std::string(c.script) + ".db")).string(),
                                      "--script", std::string(FD_SOURCE_DIR "/bench/scripts/") + c.script + ".txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (const char* dump : {"--dump-store", "--dump-texts", "--dump-scene"}) args.push_back(dump);
        const fdtest::Result r = fdtest::runMoped(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string path = std::string(FD_SOURCE_DIR "/tests/app/dumps/") + c.script + ".dump";
        if (rewrite) {
            std::ofstream(path, std::ios::binary) << r.out;
            continue;
        }
        const std::string kept = readFile(path);
        ASSERT_FALSE(kept.empty()) << "no kept dumps at " << path;
        // The run dumped a race: a store, texts and a scene.
        EXPECT_NE(r.out.find("\"coins\""), std::string::npos);
        EXPECT_NE(r.out.find("\"audio\""), std::string::npos);
        EXPECT_TRUE(r.out == kept) << "the dumps differ from " << path << " at " << firstDifference(kept, r.out);
    }
}

}  // namespace
