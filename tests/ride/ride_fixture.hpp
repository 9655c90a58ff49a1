// A small ride scene for the rider's tests: a moped on a road with the
// rider seated on its body, the in-ride menu, the sound objects, and a
// stand-in for the moped assembly's rag-doll swap.
#pragma once
#include <string>

#include "content/rider.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_animation.hpp"
#include "ride/bike_control.hpp"
#include "ride/effect_sounds.hpp"
#include "ride/turbo_sound.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace fdtest {

// The rag-doll swap as the moped assembly does it: the rag-doll at the
// rider's place takes the name "Player", the rider goes far away as "Player69".
class RagdollSwap : public fd::Component {
public:
    int calls = 0;
    void createrigid() {
        ++calls;
        fd::Object* rider = scene().find("Player");
        if (!rider) return;
        fd::Object* doll = scene().instantiate(fd::kRiderRagdollTemplate, rider->position());
        if (!doll) return;
        doll->setLocalEuler(rider->localEuler());
        rider->setParent(nullptr, true);
        rider->setPosition({9990, 99990, 99990});
        rider->setName("Player69");
        doll->setName("Player");
    }
    bool invoke(std::string_view op) override {
        return fd::dispatchOperation(*this, op, {{"createrigid", &RagdollSwap::createrigid}});
    }
};

struct RideFixture : SceneFixture {
    fd::Object* mopo = nullptr;
    fd::Object* mainBody = nullptr;
    fd::Object* rider = nullptr;
    fd::Object* menu = nullptr;
    fd::BikeControl* bike = nullptr;
    fd::RigidBody* body = nullptr;
    fd::BikeAnimation* anim = nullptr;
    RagdollSwap* swap = nullptr;

    static constexpr float kFar = 9990;

    explicit RideFixture(int sceneIndex = 1) {
        fd::setMasterVolume(1);
        fd::keys::partInUse(1).set(*store, 3);
        fd::registerRiderTemplates(rt);
        load([this](fd::Scene& s) { build(s); }, sceneIndex);
        frames(2);
    }
    ~RideFixture() {
        fd::setMasterVolume(1);
        rt.time().timeScale = 1;
    }

    void build(fd::Scene& s) {
        fd::Object& road = s.create("road");
        road.add<fd::BoxCollider>(fd::Vec3{400, 1, 400});
        road.setPosition({0, -0.5f, 0});

        fd::Object& canvas = fd::uiCanvas(s);
        menu = &s.create("gamemenu", &canvas);
        menu->setLocalPosition({kFar, 0, 0});
        s.create("menubuttons", menu);
        s.create("menurestarttext", menu).add<fd::UiText>("Restart");
        s.create("menuinfoa", menu).add<fd::UiText>("");

        fd::Object& bank = s.create("sound1");
        bank.add<fd::AudioSource>("idlesound", false, 0.5f);
        bank.add<fd::EffectSounds>();
        fd::Object& turbo = s.create("sound4");
        turbo.add<fd::AudioSource>("turbo", true, 0.2f);
        turbo.add<fd::TurboSound>();
        swap = &s.create("bikespawn").add<RagdollSwap>();

        mopo = &s.create("mopo");
        mopo->setPosition({0, 0.6f, 0});
        mopo->setEuler({0, 90, 0});
        s.create("Components", mopo);
        mopo->add<fd::BoxCollider>(fd::Vec3{0.4f, 0.5f, 1.4f});
        body = &mopo->add<fd::RigidBody>();
        body->setMass(90);
        // The moped's own riding stays off: the tests set its fields.
        bike = &mopo->add<fd::BikeControl>();
        bike->setEnabled(false);
        mainBody = &s.create("MainBody", mopo);
        fd::BikeDefinition d;
        d.setting.MainBody = mainBody;
        bike->configure(d);
        for (const char* w : {"WheelFront", "WheelBack"}) {
            fd::Object& wheel = s.create(w, mopo);
            wheel.setLocalPosition({0, -0.3f, w[5] == 'F' ? 0.6f : -0.6f});
        }
        // The front tyre carries its own switched-off collider, the rear none.
        mopo->findChild("WheelFront")->add<fd::BoxCollider>(fd::Vec3{0.1f, 0.6f, 0.6f}).setEnabled(false);
        for (const char* engine : {"Low", "High"}) s.create(engine, mopo).add<fd::AudioSource>("engine_low", true, 1);
        rider = &fd::buildRider(s, *mainBody);
        rider->setLocalPosition({0, 0.25f, -0.1f});
        anim = rider->get<fd::BikeAnimation>();
    }

    void steps(int n) {
        const long long target = rt.time().physicsSteps + n;
        while (rt.time().physicsSteps < target) rt.frame(fd::Time::kPhysicsStep);
    }
    fd::Scene& scene() const { return *rt.scene(); }
    float volumeOf(const char* name) const { return scene().find(name)->get<fd::AudioSource>()->volume; }
    bool menuInView() const { return menu->localPosition() == fd::Vec3{0, 0, 0}; }
};

}  // namespace fdtest
