// The showroom's small utilities on small scenes of their own: the
// turntable, the image mirror of "renderimage", and the screen capture's
// zone copy and its answer when there is no screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "garage/image_mirror.hpp"
#include "garage/screen_capture.hpp"
#include "garage/turntable.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// The yaw of an object about its own vertical axis, in degrees, -180..180
// from where it started.
float yawFrom(const Object& o, const Quat& start) {
    const Vec3 f = start.inverse() * (o.localRotation() * Vec3{0, 0, 1});
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

TEST(Turntable, TurnsHalfADegreeEachFrameAboutItsOwnUpAxisWhileOn) {
    struct Case {
        int spinning;
        int frames;
        float dt;
        float degrees;
    };
    // Per frame, not per second: a slow frame turns it as far as a quick one.
    const Case cases[] = {{1, 1, 1 / 60.0f, 0.5f}, {1, 60, 1 / 60.0f, 30}, {1, 60, 1 / 20.0f, 30}, {0, 60, 1 / 60.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spinning " << c.spinning << ", " << c.frames << " frames");
        fdtest::SceneFixture fx;
        // Tipped over, so its own up axis is not the world's.
        const Quat tipped = Quat::euler(30, 0, 20);
        Object* table = nullptr;
        fx.load([&](Scene& s) {
            table = &s.create("turntable");
            table->setLocalRotation(tipped);
            table->add<Turntable>().spinning = c.spinning;
        });
        fx.frames(c.frames, c.dt);
        EXPECT_NEAR(yawFrom(*table, tipped), c.degrees, 1e-2);
        // The axis itself stays where it was.
        const Vec3 up = table->localRotation() * Vec3{0, 1, 0}, was = tipped * Vec3{0, 1, 0};
        EXPECT_NEAR(up.x, was.x, 1e-4);
        EXPECT_NEAR(up.y, was.y, 1e-4);
        EXPECT_NEAR(up.z, was.z, 1e-4);
    }
}

TEST(ImageMirror, ShowsThePictureOfRenderimageAtStartAndThenEverySecond) {
    fdtest::SceneFixture fx;
    UiImage *source = nullptr, *copy = nullptr;
    fx.load([&](Scene& s) {
        Object& canvas = uiCanvas(s);
        source = &uiObject(s, canvas, "renderimage", {0, 0}, {100, 100}).add<UiImage>();
        source->sprite = 3;
        Object& mirror = uiObject(s, canvas, "mirror", {0, 0}, {100, 100});
        copy = &mirror.add<UiImage>();
        mirror.add<ImageMirror>();
    });
    fx.frames(1);
    EXPECT_EQ(copy->sprite, 3) << "taken at start";
    source->sprite = 7;
    fx.frames(30);
    EXPECT_EQ(copy->sprite, 3) << "half a second on: not looked again yet";
    fx.frames(31);
    EXPECT_EQ(copy->sprite, 7) << "a second on";
    source->sprite = 0;
    fx.frames(61);
    EXPECT_EQ(copy->sprite, 0) << "a plain image is mirrored too";
}

TEST(ImageMirror, WithoutRenderimageKeepsItsOwnPicture) {
    fdtest::SceneFixture fx;
    UiImage* copy = nullptr;
    fx.load([&](Scene& s) {
        Object& mirror = uiObject(s, uiCanvas(s), "mirror", {0, 0}, {100, 100});
        copy = &mirror.add<UiImage>();
        copy->sprite = 5;
        mirror.add<ImageMirror>();
    });
    fx.frames(70);
    EXPECT_EQ(copy->sprite, 5);
}

// A 4 x 3 screen whose pixel (x, y) is (x, y, 100).
ScreenImage smallScreen() {
    ScreenImage s;
    s.width = 4, s.height = 3;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) s.rgb.insert(s.rgb.end(), {uint8_t(x), uint8_t(y), 100});
    return s;
}

TEST(ScreenCapture, CopiesTheZoneIntoAPictureAtItsOffset) {
    struct Case {
        const char* what;
        ScreenZone zone;
        float destX, destY;
        int width, height;
        // Where the zone's first pixel lands and which screen pixel it is
        // (x, y); -1 when nothing is copied.
        int atX, atY, fromX, fromY;
    };
    const Case cases[] = {
        {"the whole screen", {0, 0, 4, 3}, 0, 0, 4, 3, 0, 0, 0, 0},
        {"a zone at an offset", {1, 1, 2, 2}, 1, 0, 3, 2, 1, 0, 1, 1},
        // 0.5 + 2 = 2.5 rounds to 2, 1.5 + 2 = 3.5 to 4.
        {"sizes round halves to even", {0, 0, 2, 2}, 0.5f, 1.5f, 2, 4, 0, 2, 0, 0},
        {"a zone off the screen stays black", {10, 10, 2, 2}, 0, 0, 2, 2, -1, -1, -1, -1},
    };
    const ScreenImage screen = smallScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenImage out = copyZone(screen, c.zone, c.destX, c.destY);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        ASSERT_EQ(out.rgb.size(), size_t(c.width * c.height * 3));
        int copied = 0;
        for (size_t i = 2; i < out.rgb.size(); i += 3) copied += out.rgb[i] == 100;
        if (c.atX < 0) {
            EXPECT_EQ(copied, 0);
            continue;
        }
        const size_t at = (size_t(c.atY) * size_t(c.width) + size_t(c.atX)) * 3;
        EXPECT_EQ(out.rgb[at], c.fromX);
        EXPECT_EQ(out.rgb[at + 1], c.fromY);
        EXPECT_EQ(out.rgb[at + 2], 100);
        EXPECT_EQ(out.rgb[0 + 2], c.atX == 0 && c.atY == 0 ? 100 : 0) << "the rest is black";
    }
}

TEST(ScreenCapture, WithoutAWindowSaysThereIsNothingToCaptureAndWritesNothing) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "fd_capture_headless.png";
    std::filesystem::remove(file);
    fdtest::SceneFixture fx;
    ScreenCapture* capture = nullptr;
    fx.load([&](Scene& s) {
        capture = &s.create("screencapture").add<ScreenCapture>();
        capture->file = file.string();
    });
    fx.frames(1);
    EXPECT_FALSE(capture->Capture().has_value());
    EXPECT_NE(capture->lastError.find("no screen"), std::string::npos) << capture->lastError;
    EXPECT_FALSE(capture->Capture({0, 0, 10, 10}, 0, 0).has_value());
    EXPECT_TRUE(capture->invoke("Capture"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace fd
