// The garage's screen capture in a hidden real window (the test command
// runs under xvfb-run): the whole screen into a PNG file that reads back at
// the window's size with the drive button's amber where it is drawn, a zone
// of it at an offset, and the capture on the showroom's picture with its
// mirror following.
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>

#include "garage/screen_capture.hpp"
#include "tests/app/garage_window_fixture.hpp"

namespace fd {
namespace {

using CaptureWindow = GarageWindow;

TEST_F(CaptureWindow, WritesTheWholeScreenAsAPngAndShowsItOnTheShowroomPicture) {
    frames(30);
    auto* capture = rt_.scene()->find("screencapture")->get<ScreenCapture>();
    ASSERT_TRUE(capture);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fd_capture_" + std::to_string(getpid()) + ".png");
    capture->file = file.string();
    ASSERT_TRUE(capture->invoke("Capture"));
    frames(1);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(capture->file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << "no PNG at " << capture->file;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    const unsigned char* drive = px + (size_t(640) * size_t(w) + 1145) * 3;
    EXPECT_GT(drive[0], 200);
    EXPECT_GT(drive[1], 130);
    EXPECT_LT(drive[2], 90);
    stbi_image_free(px);
    std::filesystem::remove(file);

    // A zone of the screen lands at its offset in a picture of its size.
    const std::optional<ScreenImage> whole = capture->Capture();
    const std::optional<ScreenImage> zone = capture->Capture({1100, 620, 90, 60}, 10, 5);
    ASSERT_TRUE(whole && zone);
    ASSERT_EQ(zone->width, 100);
    ASSERT_EQ(zone->height, 65);
    EXPECT_EQ(zone->rgb[(size_t(5 + 20) * 100 + 10 + 45) * 3],
              whole->rgb[(size_t(620 + 20) * size_t(whole->width) + 1100 + 45) * 3]);
    EXPECT_EQ(zone->rgb[0], 0) << "outside the zone: black";

    const int sprite = uiFindSprite("screencapture");
    ASSERT_GT(sprite, 0);
    EXPECT_EQ(rt_.scene()->find("renderimage")->get<UiImage>()->sprite, sprite);
    frames(61);
    EXPECT_EQ(rt_.scene()->find("renderimagemirror")->get<UiImage>()->sprite, sprite) << "the mirror follows";
}

}  // namespace
}  // namespace fd
