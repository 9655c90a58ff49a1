// The parts menu and the upgrades view in a real window (the test command
// runs under xvfb-run) at 1280x720: every text fits its box on screen, and
// the mouse buys a stage and moves a tune slider. FD_KEEP_SHOTS=DIR keeps
// the pictures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/parts_menu.hpp"
#include "content/sell_menu.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/sell_menu.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Pixels lie row by row from the top left, three bytes each. When an image fails to load, rgb
// stays empty, so a test asserts the width of its first picture before it samples one.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(float x, float y) const {
        // Fractions are cut off before the multiplication, so a point between two rows never lands
        // partway along one: at(10.7, 2.9) in a 1280 wide picture reads byte (2 * 1280 + 10) * 3 =
        // 7710. Nothing checks the range; the point must lie inside the picture.
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    }
};

// A floor and a back wall in the garage's greys behind the windows.
void garageBackdrop(fd::Scene& s) {
    fd::Object& cam = s.create("Main Camera");
    cam.setPosition({0, 1.6f, -5});
    cam.setEuler({8, 0, 0});
    cam.add<fd::Camera>();
    fd::Object& sun = s.create("Directional Light");
    sun.setEuler({50, -30, 0});
    sun.add<fd::Light>();
    auto box = [&](const char* name, fd::Vec3 size, fd::Vec3 at, fd::Color c) {
        fd::Object& o = s.create(name);
        o.setPosition(at);
        o.add<fd::MeshRenderer>(std::make_shared<fd::Mesh>(fd::makeBox(size)),
                                std::vector<std::shared_ptr<fd::Material>>{fd::Material::make(name, c)});
    };
    // The floor is 0.2 thick and centred at -0.1, so its top is at height 0, where the 8 high wall
    // centred at 4 begins.
    box("garagefloor", {20, 0.2f, 20}, {0, -0.1f, 4}, {0.32f, 0.33f, 0.35f, 1});
    box("garagewall", {20, 8, 0.3f}, {0, 4, 8}, {0.55f, 0.5f, 0.44f, 1});
}

// Gives each test its own hidden window and picture folder. A test opens the garage through fx,
// queues mouse events, runs frames so that they take effect, then reads the store, the objects or
// the pixels of a shot.
class PartsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from here with no window and an empty dir, and TearDown still runs, so it
        // has to cope with both.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
        fd::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        frontend = fd::createWindowFrontend(o);
        ASSERT_TRUE(frontend) << "no window with OpenGL 3.3";
        // The fixture gets a bare pointer while this class keeps ownership, so TearDown detaches
        // it before the window is destroyed.
        fx.rt.setFrontend(frontend.get());
        // Only the default: a test may put another backdrop here before it calls fx.open, as the
        // sale test does.
        fx.backdrop = garageBackdrop;
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("fd_parts_window_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fx.rt.setFrontend(nullptr);
        frontend.reset();
        // The path is empty when SetUp ended early, and then there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Taking a picture also moves the game on by two frames, so it is not a neutral step between a
    // click and a check.
    Picture shot(const std::string& name) {
        fx.frames(2);
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(frontend->screenshot(path, error)) << error;
        // The folder must exist already, since this form of copy_file throws on failure. Pictures
        // of the same name from an earlier run are replaced.
        if (const char* keep = std::getenv("FD_KEEP_SHOTS"))
            fs::copy_file(path, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        Picture p;
        int n = 0;
        // The 4th size argument asks for three channels whatever the file holds, which is the
        // layout Picture::at counts on; n only receives the file's own channel count.
        unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
        if (data) p.rgb.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3);
        stbi_image_free(data);
        return p;
    }
    // An object without a screen rectangle fails the test but does not stop it.
    fd::UiScreenRect rect(fd::Object& o) {
        fd::UiScreenRect r;
        EXPECT_TRUE(fd::uiScreenRect(o, r)) << o.name();
        return r;
    }
    fd::UiScreenRect rect(const std::string& name) { return rect(fx.object(name)); }
    // Only queues the event; the game sees it when fx.frames runs next. Motion and button events
    // use different members of the SDL union, hence the two branches.
    void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
            // The left button is marked as held, so the movement is part of a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    // Press and release are both queued before the one frame that handles them.
    void clickAt(const fd::UiScreenRect& r) {
        mouse(SDL_MOUSEBUTTONDOWN, r.cx, r.cy);
        mouse(SDL_MOUSEBUTTONUP, r.cx, r.cy);
        fx.frames(1);
    }
    // Every text of the window lies on screen and fits its box.
    void textsFit(const std::string& window) {
        std::vector<fd::UiText*> texts;
        fx.object(window).getAllInChildren(texts);
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_FALSE(texts.empty());
        for (fd::UiText* t : texts) {
            // Hidden or empty texts draw nothing, so their boxes may lie anywhere.
            if (!t->object().activeInHierarchy() || t->text.empty()) continue;
            const fd::UiScreenRect r = rect(t->object());
            SCOPED_TRACE(t->object().name() + ": \"" + t->text + "\"");
            EXPECT_GE(r.x0, 0);
            EXPECT_GE(r.y0, 0);
            // The window options leave the size alone, so these limits must follow the default
            // window size.
            EXPECT_LE(r.x1, 1280);
            EXPECT_LE(r.y1, 720);
            const auto* box = t->object().get<fd::UiRect>();
            if (!box) continue;
            // Lays the text out again as the label would, where a wrap width of 0 means a single
            // unwrapped line. The result is compared with the box's own size, not with the screen
            // rectangle.
            const fd::UiTextLayout l = fd::layoutUiText(t->text, t->fontSize, t->bold, t->align, t->valign,
                                                        box->width, box->height, t->wrap ? box->width : 0);
            EXPECT_LE(l.width, box->width + 1);
            // Height has a quarter to spare: a box 40 high accepts a layout of up to 50.
            EXPECT_LE(l.height, box->height * 1.25f);
        }
    }

    fdtest::PartsMenuFixture fx;
    std::unique_ptr<fd::Frontend> frontend;
    fs::path dir;
};

// The colour tests use ranges, not exact values, and exclude each other: amber needs blue under
// 90, white needs it over 220, and green needs red under 60.
bool amber(const unsigned char* p) { return p[0] > 200 && p[1] > 130 && p[1] < 215 && p[2] < 90; }
bool green(const unsigned char* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }
bool white(const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }

TEST_F(PartsWindow, TheMouseBuysAStageAndTheWindowShowsIt) {
    for (int slot = 0; slot < 7; ++slot) fx.store->setInt("partcondition" + std::to_string(slot), 100);
    fx.open(1, 15000);
    fd::openPartsMenu(fx.scene());
    fx.category(0);  // the exhaust
    Picture before = shot("parts_menu.png");
    ASSERT_EQ(before.w, 1280);
    // Every slot's labels fit, the motors of every moped among them.
    for (int moped : {1, 2, 4, 12}) {
        // Written straight to the store; the fx.category call that follows for each slot brings up
        // the labels to measure.
        fx.store->setInt("mopoinuse", moped);
        for (int slot = 0; slot < 7; ++slot) {
            fx.category(slot);
            textsFit("partsmenu");
        }
    }
    // Back to the state in which the first picture was taken, because the rectangles looked up
    // below are used to sample that picture.
    fx.store->setInt("mopoinuse", 1);
    fx.category(0);
    // The category shown is lit, the others are dimmer.
    const fd::UiScreenRect shown = rect("enginegategorybutton0"), other = rect("enginegategorybutton3");
    EXPECT_TRUE(amber(before.at(shown.x0 + 10, shown.cy)));
    // The red channel alone stands for brightness here.
    EXPECT_LT(before.at(other.x0 + 10, other.cy)[0], before.at(shown.x0 + 10, shown.cy)[0]);
    // Samples the middle of a stage button's frame, found by child position, so reordering the
    // button's children breaks it. The rectangle is that of the moment of the call, not of the
    // picture.
    auto frame = [&](const Picture& p, int k) {
        const fd::UiScreenRect r = rect(*fx.stage(k).child(1)->child(0));
        return p.at(r.cx, r.cy);
    };
    EXPECT_TRUE(green(frame(before, 0))) << "the stock exhaust is fitted and new";
    EXPECT_TRUE(white(frame(before, 2)));

    clickAt(rect(fx.stage(2)));
    ASSERT_TRUE(fx.inView("confirmbutton"));
    Picture asking = shot("parts_menu_confirm.png");
    textsFit("confirmbutton");
    EXPECT_TRUE(amber(asking.at(rect("confirmyes").x0 + 10, rect("confirmyes").cy)));
    // Pressing a stage only asks; nothing is bought until the yes button is pressed.
    EXPECT_EQ(fx.store->getInt("partinuse0"), 0);
    // While the question is up the stage buttons take no press.
    clickAt(rect(fx.stage(4)));
    // The flag would be set if the press had reached stage 4 behind the question, and the text
    // below would then no longer name stage 2.
    EXPECT_FALSE(fx.stageButton(4).isserious);
    EXPECT_EQ(fx.object("confirmbutton").child(1)->get<fd::UiText>()->text, "Buy Stage 2\n300 coins");

    clickAt(rect("confirmyes"));
    EXPECT_EQ(fx.store->getInt("partinuse0"), 2);
    // The 300 coins in the question come off the 15000 the garage opened with.
    EXPECT_EQ(fx.store->getInt("coins"), 14700);
    Picture after = shot("parts_menu_bought.png");
    EXPECT_TRUE(green(frame(after, 2)));
    EXPECT_TRUE(white(frame(after, 0)));
    EXPECT_EQ(fx.text("coins"), "14 700");
}

TEST_F(PartsWindow, CoinShopSaysWhyWhenThePartCostsMoreThanTheBalance) {
    fx.open(5, 100);
    fd::openPartsMenu(fx.scene());
    clickAt(rect(fx.stage(4)));
    // With 100 coins the yes press leads to the shop window instead of a purchase.
    clickAt(rect("confirmyes"));
    ASSERT_TRUE(fx.inView("shopmenu"));
    shot("parts_menu_short.png");
    textsFit("shopmenu");
    clickAt(rect("shopclose"));
    EXPECT_FALSE(fx.inView("shopmenu"));
}

TEST_F(PartsWindow, UpgradesViewReadsAndTheTuneSliderDrags) {
    fx.open(4, 20000);
    fd::openUpgradesView(fx.scene());
    Picture view = shot("upgrades_view.png");
    ASSERT_EQ(view.w, 1280);
    textsFit("upgradeskehys");
    clickAt(rect("upgradebutton0"));
    EXPECT_EQ(fx.store->getInt("mopo4motor"), 2);
    const fd::UiScreenRect s = rect("Slider1");
    // Press and movement get a frame each, so the slider is already held when the pointer moves.
    mouse(SDL_MOUSEBUTTONDOWN, s.cx, s.cy);
    fx.frames(1);
    // Goes 40% of the way from the centre to the right end: on a slider from 100 to 300 the
    // pointer moves from 200 to 240.
    mouse(SDL_MOUSEMOTION, s.cx + (s.x1 - s.cx) * 0.4f, s.cy);
    fx.frames(1);
    mouse(SDL_MOUSEBUTTONUP, s.cx + (s.x1 - s.cx) * 0.4f, s.cy);
    fx.frames(30);
    const float v = fx.object("Slider1").get<fd::UiSlider>()->value();
    EXPECT_GT(v, 1.1f);
    EXPECT_GT(fx.store->getInt("arvospeed"), 60);
    // The value dragged to is also saved, under the slider's own key.
    EXPECT_FLOAT_EQ(fx.store->getFloat("slider1"), v);
    shot("upgrades_view_tuned.png");
}

// The step buttons beside the tune sliders and the sell window, by the
// mouse: a step of a tenth updates the figures; the turbo slider's steps do
// nothing below turbo stage 2; the sale pays half the price.
TEST_F(PartsWindow, TuneStepsAndTheSaleByTheMouse) {
    // The sell window has to be built along with the scene, so this replaces the default backdrop
    // before fx.open and still calls it for the floor and wall.
    fx.backdrop = [](fd::Scene& s) {
        garageBackdrop(s);
        fd::buildSellMenu(s, fd::uiCanvas(s));
    };
    fx.open(1, 1000);
    fx.figures->mopo = 1;
    fd::openUpgradesView(fx.scene());
    clickAt(rect("tuneplus1"));
    clickAt(rect("tuneplus3"));
    fx.frames(30);
    EXPECT_FLOAT_EQ(fx.object("Slider1").get<fd::UiSlider>()->value(), 1.1f);
    EXPECT_FLOAT_EQ(fx.object("Slider3").get<fd::UiSlider>()->value(), 1.0f);
    EXPECT_EQ(fx.store->getInt("arvospeed"), 66);
    // The button is disabled, so its press above left Slider3 at 1.0 while Slider1 went one step
    // to 1.1.
    EXPECT_FALSE(fx.object("tuneplus3").get<fd::UiButton>()->interactable);
    // Moves the upgrades view far off the 1280 wide screen, out of the way of the sell window.
    fx.object("upgradeskehys").setLocalPosition({9990, 0, 0});

    fd::openSellMenu(fx.scene());
    shot("sell_menu.png");
    textsFit("sellmenu");
    EXPECT_EQ(fx.text("sellprizeinfo"), "Sell your\nScooter 50cc\nfor 50000?");
    clickAt(rect("sellnowbutton"));
    // The offer of 50000 on top of the 1000 at the start; the tune steps cost nothing.
    EXPECT_EQ(fx.store->getInt("coins"), 51000);
    EXPECT_EQ(fx.store->getInt("mopoinuse"), 0);
    EXPECT_FALSE(fx.inView("sellmenu"));
}

}  // namespace

namespace {

bool cyan(const unsigned char* p) { return p[0] < 140 && p[1] > 170 && p[2] > 210; }

// The pixels inside a screen rectangle that `is` picks out.
int countIn(const Picture& p, const fd::UiScreenRect& r, bool (*is)(const unsigned char*)) {
    int n = 0;
    for (float y = r.y0; y < r.y1; ++y)
        for (float x = r.x0; x < r.x1; ++x) n += is(p.at(x, y));
    return n;
}

// Counts a pixel once however many of its channels differ. Both pictures must cover the rectangle.
int differentIn(const Picture& a, const Picture& b, const fd::UiScreenRect& r) {
    int n = 0;
    for (float y = r.y0; y < r.y1; ++y)
        for (float x = r.x0; x < r.x1; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    return n;
}

// The dyno chart by the mouse: the "Dyno" button brings it over the
// figures with its texts in their boxes and the first two gears' curves in
// their colours inside the plot; two tune steps redraw the curves, and a
// press on an upgrade turns the caption to that upgrade's next level.
TEST_F(PartsWindow, TheDynoChartByTheMouse) {
    fx.open(4, 20000);
    fd::openUpgradesView(fx.scene());
    // Each panel's left-hand title ends before the swap button beside it.
    auto titleClearsButton = [&](const char* title, const char* button) {
        const fd::UiText& t = *fx.object(title).get<fd::UiText>();
        const auto* box = t.object().get<fd::UiRect>();
        ASSERT_TRUE(box);
        ASSERT_EQ(t.align, fd::UiAlign::Left);
        const fd::UiTextLayout l =
            fd::layoutUiText(t.text, t.fontSize, t.bold, t.align, t.valign, box->width, box->height, 0);
        EXPECT_LT(rect(title).x0 + l.width, rect(button).x0) << title;
    };
    titleClearsButton("figurestitle", "dynobutton");
    clickAt(rect("dynobutton"));
    titleClearsButton("dynotitle", "figuresbutton");
    const Picture opened = shot("dyno_chart.png");
    ASSERT_EQ(opened.w, 1280);
    textsFit("dynopanel");
    const fd::UiScreenRect plot = rect("dynoplot");
    EXPECT_GT(countIn(opened, plot, amber), 100) << "first gear";
    EXPECT_GT(countIn(opened, plot, cyan), 100) << "second gear";
    // A single green pixel fails this, so the dyno panel must not use that green inside this
    // rectangle either.
    EXPECT_EQ(countIn(opened, rect("figurespanel"), green), 0) << "the figures are out of sight";

    // Kept to show that tune steps change the curves but not the caption.
    const std::string caption = fx.text("dynocaption");
    clickAt(rect("tuneplus1"));
    clickAt(rect("tuneplus1"));
    const Picture tuned = shot("dyno_chart_tuned.png");
    EXPECT_GT(differentIn(opened, tuned, plot), 200);
    EXPECT_EQ(fx.text("dynocaption"), caption);

    clickAt(rect("upgradebutton0"));
    shot("dyno_chart_level.png");
    EXPECT_EQ(fx.store->getInt("mopo4motor"), 2);
    // The press raised the motor to level 2, so the next level the caption names is 3.
    EXPECT_NE(fx.text("dynocaption").find("Motor level 3"), std::string::npos) << fx.text("dynocaption");
    textsFit("dynopanel");
}

}  // namespace
