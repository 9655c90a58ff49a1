// The garage scene in a hidden real window (the test command runs under
// xvfb-run), and the left mouse button as SDL hands it over.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace fd {

class GarageWindow : public ::testing::Test {
protected:
    // A skip or failed assertion here returns early with no scene loaded, so a derived SetUp must
    // check for both before it touches rt_.scene().
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        frontend_ = createWindowFrontend(o);
        ASSERT_TRUE(frontend_) << "no window with OpenGL 3.3";
        rt_.setFrontend(frontend_.get());
        registerGameContent(rt_);
        ASSERT_TRUE(rt_.loadScene(0));
        frames(3);
    }
    // GoogleTest calls this after a skipped or failed SetUp too, when frontend_ may still be null.
    // The runtime lets go of its raw pointer before the window is destroyed.
    void TearDown() override {
        rt_.setFrontend(nullptr);
        frontend_.reset();
    }
    // Fixed steps: 30 frames are half a second of game time however fast the machine runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_.frame(1.0f / 60.0f);
    }
    // This only queues the event, so run a frame between press and release.
    static void pushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Store> store_ = Store::memory();
    // Built from *store_, so store_ must stay declared above it.
    Runtime rt_{*store_, 1};
    std::unique_ptr<Frontend> frontend_;
};

}  // namespace fd
