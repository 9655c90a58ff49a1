// The garage scene as the game builds it, on an in-memory store of the
// test's own, with the moped templates registered; objects found by name
// and pressed as the runner's click presses them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/garage_scene.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fdtest {

struct GarageScene : ::testing::Test {
    SceneFixture fx;

    void SetUp() override {
        fd::registerRideTemplates(fx.rt);
        fd::registerRiderTemplates(fx.rt);
    }
    fd::Scene& load() {
        fx.load(fd::buildGarageScene, 0);
        fx.frames(2);
        return *fx.rt.scene();
    }
    fd::Object* find(const std::string& name) { return fx.rt.scene()->find(name); }
    // Presses the object and lets `frames` frames run.
    void click(const std::string& name, int frames = 1) {
        fd::Object* o = find(name);
        ASSERT_TRUE(o) << name;
        bool taken = false;
        for (const auto& c : o->components()) taken = taken || c->onClick();
        ASSERT_TRUE(taken) << name;
        fx.frames(frames);
    }
};

}  // namespace fdtest
