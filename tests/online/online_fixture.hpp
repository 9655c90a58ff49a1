// The garage's online windows in a scene of their own, with the in-process
// backend as the run's backend and every log line kept.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ranking_window.hpp"
#include "engine/log.hpp"
#include "online/online_profile.hpp"
#include "online/platform_account.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/platform/backend_fake.hpp"

namespace fdtest {

// Subclasses that extend SetUp call this one first, because the backend service, the templates and
// the windows must be in place before any message is sent.
class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier sink is kept for TearDown. The new one captures this fixture, so it must not
        // stay installed after the fixture is gone.
        old_ = fd::setLogSink([this](std::string_view l) { lines.emplace_back(l); });
        fx.rt.setService<fd::Backend>(&backend);
        fd::registerOnlineTemplates(fx.rt);
        fx.load([](fd::Scene& s) { fd::buildOnlineWindows(s, fd::uiCanvas(s)); });
        fx.frames(1);
    }
    void TearDown() override { fd::setLogSink(old_); }

    fd::Scene& scene() { return *fx.rt.scene(); }
    fd::OnlineProfile& profile() { return *scene().find(fd::names::kBackend)->get<fd::OnlineProfile>(); }
    fd::LeaderboardManager& account() { return *scene().find(fd::names::kSignIn)->get<fd::LeaderboardManager>(); }
    void send(const char* op) { scene().find(fd::names::kBackend)->sendMessage(op); }
    // Frames until the chains have run out (each answer arrives at a frame's start).
    void settle() { fx.frames(8); }
    std::string text(const std::string& name) {
        fd::Object* o = scene().findIncludingInactive(name);
        auto* t = o ? o->get<fd::UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string row(int i) {
        fd::Object* rows = scene().findIncludingInactive(fd::names::kRankingRows);
        return rows->child(size_t(i))->child(0)->get<fd::UiText>()->text;
    }
    size_t waiting() { return scene().findAllWithLabel(fd::names::kWaitingLabel).size(); }
    // Windows are hidden by moving them aside, as with x = 9990, so being shown means a local x of
    // exactly 0. The named object must exist.
    bool shown(const char* name) {
        return scene().findIncludingInactive(name)->localPosition().x == 0;
    }
    // Compares whole lines, so leading spaces and the final punctuation count.
    bool logged(const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::string log() {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }

    SceneFixture fx;
    FakeBackend backend{fx.rt.mainQueue()};
    std::vector<std::string> lines;

private:
    std::function<void(std::string_view)> old_;
};

}  // namespace fdtest
