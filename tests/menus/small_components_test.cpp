// The small menu components: the screen carousel, the animated image, the
// frame-time readout, the radial fills, the touch filter, the privacy
// notice and the rating prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.hpp"
#include "menus/fps_display.hpp"
#include "menus/image_change.hpp"
#include "menus/privacy_notice.hpp"
#include "menus/radial_fill.hpp"
#include "menus/rating_prompt.hpp"
#include "menus/screen_carousel.hpp"
#include "menus/touch_filter.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// The rows run in order on one carousel, so each expected screen depends on the row before it.
// Screens 1 and 2 start hidden and must still be counted and reachable.
TEST(ScreenCarousel, StepsRoundThroughEveryScreenHiddenOnesToo) {
    fdtest::SceneFixture fx;
    std::vector<Object*> screens;
    UIManager* carousel = nullptr;
    fx.load([&](Scene& s) {
        Object& root = s.create("carousel");
        for (int i = 0; i < 3; ++i) {
            Object& screen = s.create("screen" + std::to_string(i), &root);
            screen.add<UIScreen>();
            if (i > 0) screen.hide();
            screens.push_back(&screen);
        }
        carousel = &root.add<UIManager>();
    });
    fx.frames(1);
    ASSERT_EQ(carousel->screenCount(), 3u);
    // Gives one digit per screen in creation order, so "001" means that only the last screen is
    // active. Comparing the whole string also catches a screen left on by the previous step.
    auto shown = [&] {
        std::string on;
        for (Object* o : screens) on += o->activeSelf() ? '1' : '0';
        return on;
    };
    struct Step {
        const char* op;  // "" sets the number directly
        int set;
        int id;
        const char* shown;
    };
    // A step right from 2 wraps to 0, and a step left from 0 wraps to 2. Numbers set directly may
    // lie outside 0 to 2 and still land on a screen: 3 gives 0 and -4 gives 2.
    const Step steps[] = {{"", 2, 2, "001"},           {"OnClickRight", 0, 0, "100"}, {"OnClickLeft", 0, 2, "001"},
                          {"OnClickLeft", 0, 1, "010"}, {"", 3, 0, "100"},           {"", -4, 2, "001"}};
    for (const Step& st : steps) {
        if (*st.op)
            EXPECT_TRUE(carousel->invoke(st.op));
        else
            carousel->setScreenID(st.set);
        EXPECT_EQ(carousel->screenID(), st.id) << st.op << st.set;
        EXPECT_EQ(shown(), st.shown) << st.op << st.set;
    }
}

// Calls the physics step by hand instead of running frames, so that exactly 152 steps are counted
// and each one adds one picture to the record.
TEST(ImageChange, ThePicturesFollowThePeriodRoundByRound) {
    fdtest::SceneFixture fx;
    ImageChange* change = nullptr;
    UiImage* img = nullptr;
    fx.load([&](Scene& s) {
        Object& o = s.create("animated");
        img = &o.add<UiImage>();
        img->sprite = 1;
        change = &o.add<ImageChange>();
        // The pictures are numbered 1 to 4 so that each fits in one digit of the recorded string.
        change->kuva1 = 1, change->kuva2 = 2, change->kuva3 = 3, change->kuva4 = 4;
    });
    // The picture after each step counter value, with the period 10.
    std::string seen;
    for (int step = 1; step <= 152; ++step) {
        change->onPhysicsStep();
        seen += static_cast<char>('0' + img->sprite);
    }
    // Picture 4 comes before picture 3. The four runs of ten cover steps 1 to 40, picture 2 then
    // holds for steps 41 to 150, and picture 1 is back on steps 151 and 152.
    const std::string expected = std::string(10, '1') + std::string(10, '2') + std::string(10, '4') +
                                 std::string(10, '3') + std::string(110, '2') + "1" + "1";
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(change->mytime, 1) << "the counter restarted at 151";
}

TEST(FPSDisplay, ReadsTheSmoothedFrameTimeAndItsRate) {
    // A sixtieth of a second is 16.67 ms, which is shown with one decimal, while the rate is shown
    // as a whole number.
    EXPECT_EQ(FPSDisplay::readout(1.0f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::readout(0.05f), "50.0 ms (20 fps)");
    fdtest::SceneFixture fx;
    FPSDisplay* fps = nullptr;
    fx.load([&](Scene& s) { fps = &uiObject(s, uiCanvas(s), "fps", {0, 0}, {10, 10}).add<FPSDisplay>(); });
    fx.frames(1, 0.1f);
    EXPECT_NEAR(fps->deltaTime, 0.01f, 1e-6f) << "a tenth of the way from 0 to 0.1 s";
    // Each frame closes a tenth of the gap to the real frame time, so after 200 frames about
    // 0.9^200 of the first 0.01 s gap is left. That is far below the tolerance, and the text has
    // settled too.
    fx.frames(200, 0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
    auto* t = fps->object().get<UiText>();
    EXPECT_EQ(t->text, "20.0 ms (50 fps)");
    EXPECT_EQ(t->align, UiAlign::Left);
    EXPECT_FLOAT_EQ(t->fontSize, 36);
    EXPECT_FLOAT_EQ(t->color.r, 1);
    EXPECT_FLOAT_EQ(t->color.g, 0);
}

// Builds one image, one label and a fill of type T joined to both, so that the two kinds of fill
// are tested on the same scene. The pointers img and text are null until build has run.
struct Radial : fdtest::SceneFixture {
    UiImage* img = nullptr;
    UiText* text = nullptr;
    template <class T>
    T& build() {
        T* fill = nullptr;
        load([&](Scene& s) {
            Object& o = uiObject(s, uiCanvas(s), "radial", {0, 0}, {100, 100});
            img = &o.add<UiImage>();
            text = uiLabel(s, o, "radialtext", {0, 0}, {100, 30}, "").get<UiText>();
            fill = &o.add<T>();
            // The fill gets its image and label while the scene is being built, before the frames
            // that the test runs.
            fill->fillImage = img;
            fill->displayText = text;
        });
        return *fill;
    }
};

TEST(RadialFill, ClampsToItsRangeAndWritesTheShare) {
    Radial fx;
    RadialFill& fill = fx.build<RadialFill>();
    struct Case {
        float set, value;
        const char* text;
    };
    // The range is 0 to 2 and the share is the value over 2: 0.75 / 2 gives 37.50%. The values 3
    // and -1 are held at the ends.
    const Case cases[] = {{0.75f, 0.75f, "37.50%"}, {3, 2, "100.00%"}, {-1, 0, "0.00%"}, {1, 1, "50.00%"}};
    for (const Case& c : cases) {
        fill.setCurrentValue(c.set);
        EXPECT_FLOAT_EQ(fill.currentValue, c.value) << c.set;
        EXPECT_FLOAT_EQ(fx.img->fillAmount, c.value / 2) << c.set;
        EXPECT_EQ(fx.text->text, c.text) << c.set;
    }
    // No frame has run yet, so this value is lost when the first frame starts the fill at 0. That
    // frame also adds its own step, which is why three frames make three steps.
    fill.setCurrentValue(1.99f);
    fx.frames(3);  // the first frame starts it again at 0, then each frame climbs
    EXPECT_NEAR(fill.currentValue, 3 * RadialFill::kStepPerFrame, 1e-6f);
    // The fill has already started, so this value is kept and the climb goes on from it, passing 2
    // within the five frames.
    fill.setCurrentValue(1.999f);
    fx.frames(5);
    EXPECT_FLOAT_EQ(fill.currentValue, 2) << "it stays at the maximum";
}

TEST(RadialProgress, PassingTheMaximumCallsTheHooksAndWraps) {
    Radial fx;
    RadialProgress& progress = fx.build<RadialProgress>();
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the old sink has to be put back before the
    // test ends.
    auto old = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    int calls = 0;
    progress.onProgressComplete.push_back([&] { ++calls; });
    // One frame goes by before the value is set, so that work done on the first frame cannot
    // disturb it.
    fx.frames(1);
    progress.setCurrentValue(1.99f);
    fx.frames(1);
    setLogSink(old);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"Progress Complete"});
    // The wrap takes off the maximum of 2 and keeps the overshoot, so the value does not simply
    // restart at 0.
    EXPECT_NEAR(progress.currentValue, 1.99f + RadialProgress::kProgressPerFrame - 2, 1e-5f);
}

TEST(TouchFilter, AHiddenControlTakesNoTouch) {
    fdtest::SceneFixture fx;
    Object* window = nullptr;
    IgnoreUiRaycastWhenInactive* filter = nullptr;
    fx.load([&](Scene& s) {
        window = &uiObject(s, uiCanvas(s), "window", {0, 0}, {400, 400});
        Object& b = uiButton(s, *window, "filtered", {0, 0}, {200, 100}, "Go", nullptr, "");
        filter = &b.add<IgnoreUiRaycastWhenInactive>();
    });
    // With this window size the point 640, 360 used below is the centre of the screen, where the
    // button lies.
    uiSetWindowSize(*fx.rt.scene(), 1280, 720);
    fx.frames(1);
    EXPECT_TRUE(filter->acceptsTouch());
    EXPECT_EQ(uiHitTest(*fx.rt.scene(), 640, 360), &filter->object());
    // Hides the parent, not the button itself, and checks without running a frame: the filter must
    // answer for hidden ancestors at once.
    window->hide();
    EXPECT_FALSE(filter->acceptsTouch());
    EXPECT_EQ(uiHitTest(*fx.rt.scene(), 640, 360), nullptr);
    window->show();
    EXPECT_TRUE(filter->acceptsTouch());
    // An image that never took touches is not made to take them.
    auto* img = filter->object().get<UiImage>();
    img->raycastTarget = false;
    window->hide();
    window->show();
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_FALSE(filter->acceptsTouch());
}

TEST(PrivacyNotice, OpensThePolicyPageAndGoesAwayWhenClosed) {
    fdtest::SceneFixture fx;
    PrivacyNotice* notice = nullptr;
    fx.load([&](Scene& s) {
        notice = &s.create("privacynotice").add<PrivacyNotice>();
        notice->address = "https://example.invalid/privacy";
    });
    fx.frames(1);
    // The doubled y belongs to the operation's name, and invoke finds operations by that exact
    // name.
    EXPECT_TRUE(notice->invoke("openprivacyy"));
    EXPECT_EQ(fx.rt.openedUrls(), std::vector<std::string>{"https://example.invalid/privacy"});
    notice->invoke("closeprivacy");
    fx.frames(1);
    EXPECT_EQ(fx.rt.scene()->find("privacynotice"), nullptr);
}

// Each case gets its own fixture and store, so a prompt shown in one case cannot mark the next as
// rated.
TEST(RatingPrompt, ShownOnceAfterMoreThanFiftyThousandWheelies) {
    struct Case {
        float total;
        int rated;
        bool shown;
    };
    // The limit itself is not enough: 50000 shows nothing and 50000.5 does. A stored rating keeps
    // the prompt away even at 90000.
    const Case cases[] = {{50000, 0, false}, {50000.5f, 0, true}, {90000, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        fdtest::SceneFixture fx;
        // The store is filled before the scene loads, because the prompt decides from these values
        // by the end of the first frame.
        fx.store->setFloat("totalwheelies", c.total);
        if (c.rated) fx.store->setInt("israted", 1);
        fx.load([](Scene& s) {
            Object& p = s.create("ratepanel");
            // The panel waits far to the side, and being shown means that its x has moved to 0.
            p.setLocalPosition({9990, 0, 0});
            p.add<RatingPrompt>().address = "https://example.invalid/store";
        });
        fx.frames(1);
        Object* p = fx.rt.scene()->find("ratepanel");
        EXPECT_EQ(p != nullptr, c.shown) << c.total;
        // The mark is set by showing the prompt, before the link is opened, so a player who
        // ignores it is not asked again.
        EXPECT_EQ(fx.store->getInt("israted"), c.shown || c.rated ? 1 : 0) << c.total;
        if (!p) continue;
        EXPECT_EQ(p->localPosition().x, 0);
        p->get<RatingPrompt>()->openmylink();
        fx.frames(1);
        EXPECT_EQ(fx.rt.openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
        EXPECT_EQ(fx.rt.scene()->find("ratepanel"), nullptr);
    }
}

}  // namespace
}  // namespace fd
