// The backend's client and server come from moped_online.so next to the
// game, opened at the first backend request: a race maps neither the
// module nor its libraries, a copy of the game without the module races
// the same, and its online requests fail as network failures that name
// the missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_moped.hpp"

namespace {

using fdtest::RunFolder;
using fdtest::runMoped;

constexpr const char* kRace =
    "0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n"
    "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n42 dump\n";
constexpr const char* kRankings = "0.1 send palvelin gotoleadernow4\n0.9 dump\n";

class OnlineModule : public RunFolder {
protected:
    // Runs `script` on a fresh store with the loader's list of the files it
    // opens on the error stream.
    fdtest::Result run(const std::string& script, const std::string& binary) {
        std::filesystem::remove(store);
        return runMoped({"--headless", "--store", store, "--seed", "3", "--script", writeScript(script)},
                        {"LD_DEBUG=files"}, 0, binary);
    }
    static bool opened(const fdtest::Result& r, const std::string& file) {
        return r.err.find("file=" + file) != std::string::npos || r.err.find("/" + file) != std::string::npos;
    }
};

TEST_F(OnlineModule, ARaceMapsNoneOfItAndAGameWithoutItRacesTheSame) {
    namespace fs = std::filesystem;
    const fs::path lone = dir / "moped";
    fs::copy_file(FD_MOPED_BIN, lone);
    ASSERT_FALSE(fs::exists(dir / "moped_online.so"));

    const fdtest::Result whole = run(kRace, FD_MOPED_BIN);
    ASSERT_EQ(whole.code, 0) << whole.err;
    ASSERT_NE(whole.out.find("\"besttime4\""), std::string::npos) << "the race was run to its end";
    const fdtest::Result alone = run(kRace, lone.string());
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(alone.out, whole.out);
    for (const char* file : {"moped_online.so", "libcpp-httplib", "libssl", "libcrypto", "libbrotli", "libz.so"}) {
        EXPECT_FALSE(opened(whole, file)) << file;
        EXPECT_FALSE(opened(alone, file)) << file;
    }
}

TEST_F(OnlineModule, TheFirstRequestOpensItAndWithoutItFailsNamingTheFile) {
    namespace fs = std::filesystem;
    const fs::path lone = dir / "moped";
    fs::copy_file(FD_MOPED_BIN, lone);

    struct Case {
        std::string binary;
        bool moduleOpened;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        // The game's own backend answers the ranking list's login.
        {FD_MOPED_BIN, true, ""},
        {lone.string(), false, "network: online play needs its module: " + (dir / "moped_online.so").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binary);
        const fdtest::Result r = run(kRankings, c.binary);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(opened(r, "libcpp-httplib"), c.moduleOpened) << r.err;
        if (!c.errorHas.empty()) EXPECT_NE(r.err.find(c.errorHas), std::string::npos) << r.err;
        else EXPECT_EQ(r.err.find("Something went wrong"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("\"rankingtitle\": \"RANKINGS\""), std::string::npos) << r.out;
    }
}

}  // namespace
