// A small scene for the city modes' tests: the player's moped "mopo" as a
// kinematic body the test moves by hand, the texts the modes write, the
// camera with its arrow, a rider that counts its falls, and a stand-in
// ghost template.
#pragma once
#include <string_view>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/ghost.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fdtest {

// The rider on "Player": counts kaatuunytt.
class CountedFalls : public fd::Component {
public:
    int falls = 0;
    void fall() { ++falls; }
    bool invoke(std::string_view op) override {
        return fd::dispatchOperation(*this, op, {{fd::names::kRiderFalls, &CountedFalls::fall}});
    }
};

struct CityModesFixture : SceneFixture {
    fd::Object* moped = nullptr;
    fd::Object* arrow = nullptr;
    CountedFalls* rider = nullptr;

    explicit CityModesFixture(std::unique_ptr<fd::Store> own = fd::Store::memory()) : SceneFixture(std::move(own)) {
        rt.registerTemplate(fd::names::kGhostTemplate, [](fd::Scene& s) -> fd::Object& {
            fd::Object& g = s.create("ghostmoped");
            g.add<fd::Ghost>();
            return g;
        });
    }

    // Builds the scene, then `extra` adds the objects of the test.
    fd::Scene& build(std::function<void(fd::Scene&)> extra) {
        return load(
            [this, extra](fd::Scene& s) {
                fd::Object& canvas = fd::uiCanvas(s);
                s.create(fd::names::kLapTime, &canvas).add<fd::UiText>("");
                s.create(fd::names::kLapRecordText, &canvas).add<fd::UiText>("");
                s.create(fd::names::kCoinCounter, &canvas).add<fd::UiText>("");
                fd::Object& cam = s.create(fd::names::kMainCamera);
                cam.setPosition({0, 2, -6});
                arrow = &s.create("arrow", &cam);
                arrow->setActive(false);
                rider = &s.create(fd::names::kRider).add<CountedFalls>();
                moped = &s.create(fd::names::kPlayerMoped);
                moped->add<fd::RigidBody>().setKinematic(true);
                extra(s);
            },
            1);
    }
    std::string text(const char* name) const { return rt.scene()->find(name)->get<fd::UiText>()->text; }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace fdtest
