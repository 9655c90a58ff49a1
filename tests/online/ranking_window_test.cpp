// The ranking window in a real window (the test command runs under
// xvfb-run) with SDL's own mouse clicks at the buttons' places on screen,
// against the in-process backend: the garage's Rankings button, a list tab,
// the backup before a sign-in, and the close. A button hidden behind another
// or left without its operation stops the walk at its step.
#include <string>

#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "tests/app/garage_window_fixture.hpp"
#include "tests/platform/backend_fake.hpp"

namespace fd {
namespace {

class RankingWindow : public GarageWindow {
protected:
    void SetUp() override {
        GarageWindow::SetUp();
        rt_.setService<Backend>(&backend_);
    }
    void TearDown() override {
        rt_.setService<Backend>(nullptr);
        GarageWindow::TearDown();
    }
    // Presses and lets go at the middle of the object as it is drawn.
    void press(const char* name) {
        Object* o = rt_.scene()->find(name);
        UiScreenRect r;
        ASSERT_TRUE(o && uiScreenRect(*o, r)) << name << " is not on screen";
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            pushButton(type, int(r.cx), int(r.cy));
            frames(3);
        }
        frames(10);
    }
    Vec3 at(const char* name) { return rt_.scene()->findIncludingInactive(name)->localPosition(); }
    std::string text(const std::string& name) { return rt_.scene()->findIncludingInactive(name)->get<UiText>()->text; }

    fdtest::FakeBackend backend_{rt_.mainQueue()};
};

TEST_F(RankingWindow, RankingsTabsBackupAndCloseWithTheMouse) {
    frames(30);
    keys::bestTimeQuarter.set(*store_, 12.5f);
    keys::bestTimeEighth.set(*store_, 7.25f);
    backend_.addOther("time4", "Quick", -9000);
    press("openranking");
    EXPECT_EQ(at(names::kRankingMenu), (Vec3{0, 0, 0}));
    EXPECT_EQ(text(names::rankingRowText(0)), "1. Quick 9,000 S.");
    EXPECT_EQ(text(names::kOwnScore), "My time: 12.5 S.");

    press("rankingtab8");
    EXPECT_EQ(text(names::rankingRowText(0)), "1. " + keys::playerName.get(*store_) + " 7,250 S.");

    press("backupbutton");
    EXPECT_EQ(text(names::kBackupResult), "Sign in first to keep your coins online");

    press("closeranking");
    EXPECT_NE(at(names::kRankingMenu).x, 0);
}

}  // namespace
}  // namespace fd
