// The garage in a real window (the test command runs under xvfb-run) with
// the mouse as SDL hands it over: a drag with the left button across the
// lower half turns the camera pivot, the wheel zooms, and a drag that
// starts on the drive button leaves the view alone.
#include "tests/app/garage_window_fixture.hpp"

namespace fd {
namespace {

class GarageWindowInput : public GarageWindow {
protected:
    void SetUp() override {
        GarageWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pivot_ = rt_.scene()->find("camerapivot");
        Object* cam = rt_.scene()->find("Main Camera");
        camera_ = cam ? cam->get<Camera>() : nullptr;
        ASSERT_TRUE(pivot_ && camera_);
    }
    static void pushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&e);
    }
    // The left button down at (x0, y0), moved to (x1, y1) over `steps`
    // frames and let go there.
    void mouseDrag(int x0, int y0, int x1, int y1, int steps) {
        pushButton(SDL_MOUSEBUTTONDOWN, x0, y0);
        frames(1);
        for (int k = 1; k <= steps; ++k) {
            pushMotion(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
            frames(1);
        }
        pushButton(SDL_MOUSEBUTTONUP, x1, y1);
        frames(1);
    }

    Object* pivot_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(GarageWindowInput, MouseDragTurnsThePivotAndTheWheelZooms) {
    // From the drive button: the UI's press, no turn.
    UiScreenRect drive;
    ASSERT_TRUE(uiScreenRect(*rt_.scene()->find("gotoplay"), drive));
    mouseDrag(int(drive.cx), int(drive.cy), 600, 560, 20);
    EXPECT_EQ(pivot_->localEuler().y, 0);

    // Across the lower half, to the right: the yaw grows.
    mouseDrag(400, 600, 900, 600, 20);
    const float yaw = pivot_->localEuler().y;
    EXPECT_GT(yaw, 100);
    EXPECT_LT(yaw, 180);
    EXPECT_EQ(pivot_->localEuler().x, 0);
    // Moving the mouse with no button held turns nothing.
    pushMotion(100, 650);
    frames(1);
    pushMotion(900, 650);
    frames(1);
    EXPECT_EQ(pivot_->localEuler().y, yaw);

    const float fov = camera_->fieldOfView;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, fov + 4) << "a notch towards the player zooms out";
    e.wheel.y = 2;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, fov - 4);
}

}  // namespace
}  // namespace fd
