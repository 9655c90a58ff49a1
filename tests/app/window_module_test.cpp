// The game opens its window from moped_window.so next to the executable: a
// copy of the game without the module still runs headless, and refuses a
// window with one line naming the missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_moped.hpp"

namespace {

using fdtest::RunFolder;
using fdtest::runMoped;

class WindowModule : public RunFolder {};

TEST_F(WindowModule, AGameWithoutItsModuleRunsHeadlessAndRefusesAWindowInOneLine) {
    namespace fs = std::filesystem;
    const fs::path lone = dir / "moped";
    fs::copy_file(FD_MOPED_BIN, lone);
    ASSERT_FALSE(fs::exists(dir / "moped_window.so"));

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--store", store, "--seconds", "0.1"}, 0, ""},
        {{"--store", store, "--seconds", "0.1"}, 1, (dir / "moped_window.so").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        fdtest::Result r = runMoped(c.args, {}, 0, lone.string());
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.errorHas.empty()) continue;
        EXPECT_NE(r.err.find(c.errorHas), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
