/*
 * Tests where the runtime meets the device: opening an address, input edges that last one frame,
 * and a pinned date. The address test puts its own xdg-open script first on PATH and reads back
 * what the script wrote. PATH belongs to the whole process, so it is put back once the call is
 * made.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/controls.hpp"
#include "scene_fixture.hpp"

namespace fs = std::filesystem;

// The browser is started as a program with the address as its one argument:
// characters a shell would act on reach it untouched and run nothing.
TEST(OpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
    fs::path dir = fs::temp_directory_path() / ("fd_xdg_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt";
    fs::path marker = dir / "pwned";
    {
        std::ofstream f(dir / "xdg-open");
        // The script writes to a temporary name and renames it, so once args.txt exists it is
        // complete and the wait below can't read half a file.
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp' && mv '" << out.string() << ".tmp' '"
          << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    fdtest::SceneFixture fx;
    std::string url = "https://example.invalid/a?b=1&c=$(touch " + marker.string() + ");echo x";
    fx.rt.openUrl(url);
    setenv("PATH", oldPath.c_str(), 1);

    // Waits at most 200 times 10 ms, about 2 s, for the script's process to write its answer.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST(OpenUrl, HeadlessOnlyRecordsTheAddress) {
    fdtest::SceneFixture fx;
    fx.rt.setBrowserEnabled(false);
    fx.rt.openUrl("https://example.invalid/privacy");
    ASSERT_EQ(fx.rt.openedUrls().size(), 1u);
}

TEST(Controls, PressAndReleaseEdgesLastOneFrame) {
    fd::Controls c;
    c.press("throttle");
    c.press("throttle");
    EXPECT_TRUE(c.held("throttle"));
    EXPECT_TRUE(c.pressedThisFrame("throttle"));
    c.endFrame();
    EXPECT_TRUE(c.held("throttle"));
    EXPECT_FALSE(c.pressedThisFrame("throttle"));
    c.release("throttle");
    EXPECT_TRUE(c.releasedThisFrame("throttle"));
    // A tilt of 3 is limited to 1, and NaN is then refused, which leaves that 1 in place.
    c.setTilt(3);
    EXPECT_EQ(c.tilt(), 1.0f);
    c.setTilt(NAN);
    EXPECT_EQ(c.tilt(), 1.0f);
    c.pressBack();
    EXPECT_EQ(c.backPresses(), 1);
    c.endFrame();
    EXPECT_EQ(c.backPresses(), 0);
}

TEST(DeviceDate, CanBePinned) {
    fdtest::SceneFixture fx;
    fd::Date d;
    d.year = 2026;
    d.month = 12;
    d.day = 24;
    fx.rt.setDate(d);
    EXPECT_EQ(fx.rt.date().day, 24);
}
