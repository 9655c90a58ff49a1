// A runtime with an in-memory store and one scene built by the test.
#pragma once
#include <functional>
#include <memory>

#include "engine/runtime.hpp"
#include "platform/store.hpp"

namespace fdtest {

struct SceneFixture {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};

    SceneFixture() = default;
    // A fixture on a store of the test's own (a file, say).
    explicit SceneFixture(std::unique_ptr<fd::Store> own) : store(std::move(own)) {}

    fd::Scene& load(std::function<void(fd::Scene&)> build, int index = 0) {
        rt.registerScene(index, "test" + std::to_string(index), std::move(build));
        rt.loadScene(index);
        return *rt.scene();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

}  // namespace fdtest
