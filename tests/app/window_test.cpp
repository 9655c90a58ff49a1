// The window frontend under a real X display (the test command runs under
// xvfb-run): the demo scene is drawn, screenshotted and clicked.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/demo_scene.hpp"
#include "dump_documents.hpp"
#include "run_moped.hpp"
#include "engine/runtime.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

// Drives the SDL window with queued events and judges what was drawn by reading screenshots back
// as RGB pixels. The fixture runs a runtime and a hidden window in this process: a test queues
// input, steps frames, takes a shot and compares colours or brightness. Queued input has no effect
// until a frame or a direct poll takes it, and a changed setting shows in the next frame drawn.
// The last two tests start the game as a child process and look for the demo button in the picture
// it saves. Colour checks use wide margins instead of exact values.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Rows are stored from the top without padding, three bytes a pixel: in a 1280 wide image
    // (640, 20) starts at byte (20 * 1280 + 640) * 3 = 78720. The point must lie inside the image,
    // as nothing is checked here.
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
    // The weights add up to 1, so the result runs from 0 to 255. An image without pixels gives 0 /
    // 0, a NaN, and a comparison with it fails.
    double meanLuma() const {
        double s = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) s += 0.3 * rgb[i] + 0.59 * rgb[i + 1] + 0.11 * rgb[i + 2];
        return s / double(size_t(w) * size_t(h));
    }
};

// Asks stb for three channels whatever the file has, which is what the pixel arithmetic of Image
// relies on. A file that can't be read gives an image with no pixels. The pixels are copied, so
// stb's buffer is freed here.
Image loadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (!data) return img;
    img.rgb.assign(data, data + size_t(img.w) * size_t(img.h) * 3);
    stbi_image_free(data);
    return img;
}

// The order of the fields matters: the runtime is built on a reference to the store, so the store
// is declared first and destroyed last.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // with the pointers null and the folder name empty.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
        store_ = Store::memory();
        rt_ = std::make_unique<Runtime>(*store_, 1);
        rt_->registerScene(0, "demo", buildDemoScene);
        ASSERT_TRUE(rt_->loadScene(0));
        WindowOptions o;
        o.hidden = true;
        // Without vsync the frame loops do not wait for the display.
        o.vsync = false;
        frontend_ = createWindowFrontend(o);
        ASSERT_TRUE(frontend_) << "no window with OpenGL 3.3";
        rt_->setFrontend(frontend_.get());
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("fd_window_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // The runtime holds a plain pointer to the frontend and outlives it here, so it is detached
    // before the window goes. The empty name means that SetUp ended before it made a folder.
    void TearDown() override {
        if (rt_) rt_->setFrontend(nullptr);
        frontend_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Each step is 1/60 s however long the drawing takes, so 30 frames are half a second of scene
    // time on any machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(1.0f / 60.0f);
    }
    Image shot(const std::string& name) {
        std::string path = (dir_ / name).string(), error;
        EXPECT_TRUE(frontend_->screenshot(path, error)) << error;
        return loadPng(path);
    }
    // A missing object is reported by name and an untouched rectangle comes back. The check can't
    // be a fatal one, because ASSERT needs a function that returns void.
    UiScreenRect rectOf(const char* name) {
        UiScreenRect r;
        Object* o = rt_->scene()->find(name);
        EXPECT_TRUE(o && uiScreenRect(*o, r)) << name;
        return r;
    }
    // SDL copies the event into its queue, so the local may go out of scope. Nothing reaches the
    // UI until the frontend polls.
    void pushMouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = int(x);
        e.button.y = int(y);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // Sets the key code and leaves the scancode zero, so the test covers a lookup by key code.
    void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Store> store_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<Frontend> frontend_;
    std::filesystem::path dir_;
};

TEST_F(WindowTest, DemoFrameIsDrawnWithSkyGroundAndTheAmberButton) {
    frames(6);
    Image img = shot("demo.png");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);

    // Every seventh pixel each way gives 183 x 103 = 18849 samples. Each colour is packed into one
    // number, so (255, 180, 40) becomes 0xFFB428 and the set counts distinct colours.
    std::set<unsigned> colours;
    for (int y = 0; y < img.h; y += 7)
        for (int x = 0; x < img.w; x += 7) {
            const unsigned char* p = img.at(x, y);
            colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "the frame is nearly flat";

    // The sky at the top is blue over red; the grass at the lower left edge green.
    const unsigned char* sky = img.at(640, 20);
    EXPECT_GT(sky[2], sky[0] + 30);
    // The point lies near the right edge, 40 rows below the middle of the picture.
    const unsigned char* grass = img.at(1270, 400);
    EXPECT_GT(grass[1], grass[0] + 20);
    EXPECT_GT(grass[1], grass[2] + 20);

    // The button's face left of its caption is amber.
    UiScreenRect b = rectOf("demobutton");
    const unsigned char* face = img.at(int(b.x0 + 14), int(b.cy));
    EXPECT_GT(face[0], 200);
    EXPECT_GT(face[1], 130);
    // The upper limit on green tells amber from yellow and white, which would pass the two checks
    // before it.
    EXPECT_LT(face[1], 215);
    EXPECT_LT(face[2], 90);
}

TEST_F(WindowTest, MouseClickOnTheButtonReachesTheUi) {
    frames(2);
    UiScreenRect b = rectOf("demobutton");
    pushMouse(SDL_MOUSEBUTTONDOWN, b.cx, b.cy);
    // Press and release are both queued before one frame, so a click that begins and ends within a
    // frame must still count, and count once.
    pushMouse(SDL_MOUSEBUTTONUP, b.cx, b.cy);
    frames(1);
    Object* status = rt_->scene()->find("statustext");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->get<UiText>()->text, "Button pressed 1 time");
}

TEST_F(WindowTest, KeysHoldControlsAndEscapeIsTheBackKey) {
    frames(1);
    pushKey(SDL_KEYDOWN, SDLK_UP);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_PumpEvents();
    // Polls directly instead of running a frame, so the controls are read just as the events left
    // them.
    rt_->frontend()->pollInput(*rt_);
    EXPECT_TRUE(rt_->controls().held("throttle"));
    EXPECT_EQ(rt_->controls().backPresses(), 1);
    pushKey(SDL_KEYUP, SDLK_UP);
    rt_->frontend()->pollInput(*rt_);
    EXPECT_FALSE(rt_->controls().held("throttle"));
}

TEST_F(WindowTest, ShadowsDarkenTheFrameAndTheQualitySwitchRemovesThem) {
    frames(3);
    double lit = shot("shadows_on.png").meanLuma();
    rt_->scene()->system<RenderSettings>().shadows = false;
    frames(1);
    double flat = shot("shadows_off.png").meanLuma();
    // The margin is small because the mean covers the whole picture and shadows darken just a part
    // of it: with 120.0 lit, the frame without shadows must be above 120.3.
    EXPECT_GT(flat, lit + 0.3) << "shadows on " << lit << ", off " << flat;
}

// Averages over colour channels, not pixels: {10, 20, 30} against {16, 20, 24} gives (6 + 0 + 6) /
// 3 = 4. The two images should have the same size, since the sum stops at the shorter one but is
// divided by the length of the first.
double meanAbsDiff(const Image& a, const Image& b) {
    double d = 0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) d += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return d / double(a.rgb.size());
}

TEST_F(WindowTest, TunnelVisionDarkensTheEdgesNotTheMiddle) {
    Object* cam = rt_->scene()->find("Main Camera");
    ASSERT_TRUE(cam);
    rt_->scene()->find("Canvas")->setActive(false);  // the UI would cover the corners
    frames(2);
    Image plain = shot("plain.png");
    rt_->controls().press("nitro");  // the demo lights the effect while nitro is held
    frames(1);
    // Checked before the pixels, so that a failure tells an effect that was never switched on from
    // one that is drawn wrongly.
    EXPECT_TRUE(cam->get<TunnelVision>()->enabled());
    Image tunnel = shot("tunnel.png");
    auto luma = [](const Image& img, int x, int y) {
        const unsigned char* p = img.at(x, y);
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    // Two opposite corners must lose more than 40 levels while the centre may move by 12 at most.
    // A corner at 150 has to fall below 110, so darkening the whole picture evenly would not pass.
    EXPECT_LT(luma(tunnel, 8, 8), luma(plain, 8, 8) - 40);
    EXPECT_LT(luma(tunnel, 1270, 710), luma(plain, 1270, 710) - 40);
    EXPECT_NEAR(luma(tunnel, 640, 360), luma(plain, 640, 360), 12);
}

TEST_F(WindowTest, MotionBlurKeepsPartOfThePreviousFrameAfterACut) {
    Object* cam = rt_->scene()->find("Main Camera");
    ASSERT_TRUE(cam);
    rt_->scene()->find("Canvas")->setActive(false);
    cam->get<MotionBlur>()->setEnabled(true);
    // Gives the effect earlier frames to blend from before the camera turns.
    frames(3);
    // A cut to the sky: the first frame still shows the ground underneath.
    cam->setLocalEuler({-60, 0, 0});
    frames(1);
    Image blurred = shot("cut.png");
    // Half a second with the camera still lets the ground fade out of the blend. The settled
    // picture must then nearly match the one taken with the effect off.
    frames(30);
    Image settled = shot("settled.png");
    cam->get<MotionBlur>()->setEnabled(false);
    frames(1);
    Image sharp = shot("sharp.png");
    EXPECT_GT(meanAbsDiff(blurred, sharp), 8.0);
    EXPECT_LT(meanAbsDiff(settled, sharp), 2.0);
}

TEST_F(WindowTest, ScreenshotBeforeAnyFrameFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(frontend_->screenshot((dir_ / "none.png").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WindowTest, ScreenshotIntoAMissingFolderFails) {
    // A frame is drawn first, so the failure comes from the folder and not from having nothing to
    // save.
    frames(1);
    std::string error;
    EXPECT_FALSE(frontend_->screenshot((dir_ / "no" / "such" / "dir.png").string(), error));
    EXPECT_NE(error.find("dir.png"), std::string::npos);
}

// Runs a program with arguments (no shell) and returns its exit status.
int runProgram(const std::vector<std::string>& argv) {
    // The pointers refer to the caller's strings, which live until this function returns. execv
    // wants a null pointer at the end of the list and does not search PATH, so the first entry
    // must be a path to the program.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(args[0], args.data());
        // Reached if execv fails. _exit leaves the child without running the test process's exit
        // handlers or flushing its copied output buffers, and 127 is the shell's status for a
        // command it can't run.
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait and a child ended by a signal all give -1, which no normal exit
    // status can equal.
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowGame, ScriptShotOfTheDemoSceneShowsTheButton) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    auto dir = std::filesystem::temp_directory_path() / ("fd_window_game_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "demo.png").string();
    {
        // The inner block closes the script file before the game is started to read it.
        std::ofstream script(dir / "shot.txt");
        script << "0.5 shot " << shot << "\n";
    }
    int rc = runProgram({FD_MOPED_BIN, "--store", (dir / "store.db").string(), "--seed", "3", "--scene", "demo",
                         "--script", (dir / "shot.txt").string(), "--seconds", "0.8"});
    ASSERT_EQ(rc, 0);
    Image img = loadPng(shot);
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);

    // Where the button is in a 1280x720 window, from the same scene built here.
    auto store = Store::memory();
    Runtime rt(*store, 1);
    rt.registerScene(0, "demo", buildDemoScene);
    rt.loadScene(0);
    // No window is attached to this runtime, so the layout is made for 1280x720 by hand before the
    // button's rectangle is asked for.
    buildUiDrawList(*rt.scene(), 1280, 720);
    UiScreenRect b;
    ASSERT_TRUE(uiScreenRect(*rt.scene()->find("demobutton"), b));
    const unsigned char* face = img.at(int(b.x0 + 14), int(b.cy));
    EXPECT_GT(face[0], 200);
    EXPECT_GT(face[1], 130);
    EXPECT_LT(face[2], 90);
    const unsigned char* sky = img.at(640, 20);
    EXPECT_GT(sky[2], sky[0] + 30);
    std::filesystem::remove_all(dir);
}

// A screenshot and the scene dump of the same frame agree: the button sits
// in the picture where the dump's positions put it.
TEST(WindowGame, SceneDumpOfTheShotFrameMatchesThePicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    auto dir = std::filesystem::temp_directory_path() / ("fd_window_dump_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "demo.png").string();
    // The shot and the scene dump share the time 0.5 so that both show the same frame, after the
    // click at 0.3 has changed the status text.
    std::ofstream(dir / "shot.txt") << "0.3 click demobutton\n0.5 shot " << shot << "\n0.5 dump scene\n";
    fdtest::Result r = fdtest::runMoped({"--store", (dir / "store.db").string(), "--scene", "demo", "--script",
                                         (dir / "shot.txt").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<nlohmann::json> docs = fdtest::jsonDocuments(r.out);
    // The dump gives the store, the texts and the scene, in that order, so the scene is the third
    // document.
    ASSERT_EQ(docs.size(), 3u) << r.out;
    const nlohmann::json& scene = docs[2];
    EXPECT_EQ(scene["scene"]["name"], "demo");
    EXPECT_EQ(fdtest::objectAt(scene, "Canvas/demopanel/statustext")["ui"]["text"]["text"], "Button pressed 1 time");

    // The canvas fits 1280x720 at scale 1: a centred element's window point
    // is the window's centre plus the local positions along its path, y up.
    float x = 640, y = 360;
    // The window's y grows downwards, hence the minus. With local positions (0, 0), (100, -50) and
    // (20, 30) the button's centre is at x = 640 + 120 = 760 and y = 360 + 50 - 30 = 380.
    for (const char* path : {"Canvas", "Canvas/demopanel", "Canvas/demopanel/demobutton"}) {
        const nlohmann::json& p = fdtest::objectAt(scene, path)["position"];
        x += p[0].get<float>();
        y -= p[1].get<float>();
    }
    const float halfWidth =
        fdtest::objectAt(scene, "Canvas/demopanel/demobutton")["ui"]["rect"]["size"][0].get<float>() / 2;
    Image img = loadPng(shot);
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    // Samples 14 pixels in from the left edge, clear of the caption: with the centre at 760 and a
    // half width of 100 that is x = 674.
    const unsigned char* face = img.at(int(x - halfWidth + 14), int(y));
    EXPECT_GT(face[0], 200);
    EXPECT_GT(face[1], 130);
    EXPECT_LT(face[2], 90);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fd
