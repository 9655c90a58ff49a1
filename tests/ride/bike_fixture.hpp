// A small ride scene for BikeControl: a moped on a straight road with the
// scene objects the moped looks up, and recorders in place of the rider,
// the race, the moped assembly and the sound bank. One frame of 0.02 s is
// exactly one physics step.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "ride/engine_sound.hpp"
#include "ride/gyro.hpp"
#include "ride/wheel_effects.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace fdtest {

// Takes every operation sent to its object and remembers it.
struct MessageLog : fd::Component {
    std::vector<std::string> ops;
    bool invoke(std::string_view op) override {
        ops.emplace_back(op);
        return true;
    }
    int count(std::string_view op) const {
        return static_cast<int>(std::count(ops.begin(), ops.end(), op));
    }
};

// What the moped template of a test looks like.
struct MopedShape {
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
    int wheelieBase = 50;
    float maxWheelie = 40;
    float mass = 300;
    std::string groundTag = "street";
};

struct BikeScene {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    MopedShape shape;
    fd::BikeControl* bike = nullptr;
    fd::Object* mopoObj = nullptr;
    fd::BikeSounds sounds;
    fd::BikeParticles particles;

    BikeScene() {
        fd::initAudio(false);
        // The ride figures the garage stores.
        fd::keys::speedFigure.set(*store, 60);
        fd::keys::accelerationFigure.set(*store, 50);
        fd::keys::wheelieFigure.set(*store, 50);
        fd::keys::gripFigure.set(*store, 100);
        fd::keys::durabilityFigure.set(*store, 100);
        fd::keys::mopedInUse.set(*store, 2);
        fd::keys::worldCode.set(*store, 1);
        fd::keys::partInUse(3).set(*store, 1);
    }

    static fd::Object& text(fd::Scene& s, fd::Object& parent, const char* name) {
        fd::Object& o = s.create(name, &parent);
        o.add<fd::UiText>("");
        return o;
    }

    void buildWorld(fd::Scene& s) {
        fd::Object& road = s.create("road");
        road.setTag(shape.groundTag);
        road.setPosition({0, -0.5f, 0});
        road.add<fd::BoxCollider>(fd::Vec3{4000, 1, 60});

        fd::Object& cam = s.create("Main Camera");
        cam.add<fd::Camera>();
        cam.add<fd::Gyro>();
        cam.add<fd::TunnelVision>();

        fd::Object& canvas = s.create("Canvas");
        canvas.add<fd::Canvas>();
        s.create("Tachometer", &canvas).add<fd::UiImage>();
        s.create("Fill Image", &canvas).add<fd::UiImage>().fill = fd::UiFill::Horizontal;
        text(s, canvas, "tyretext");
        fd::UiSlider& slider = s.create("tyreslider", &canvas).add<fd::UiSlider>();
        slider.maxValue = 4000;
        text(s, canvas, "current wheelie");
        text(s, canvas, "mytime2");
        s.create("pistekehys", &canvas);
        fd::Object& nitro = s.create("nitrobutton", &canvas);
        for (int i = 0; i < 3; ++i) s.create("nitrochild" + std::to_string(i), &nitro).hide();
        fd::Object& control = s.create("Control", &canvas);
        for (int i = 0; i < 4; ++i) {
            fd::Object& c = s.create("control" + std::to_string(i), &control);
            if (i >= 2) c.hide();
        }

        for (const char* name : {"Player", "gamelogic", "bikespawn", "sound1", "sound5"})
            s.create(name).add<MessageLog>();
        s.create("spawnplace");
    }

    fd::Object& buildMoped(fd::Scene& s) {
        fd::Object& m = s.create("mopo");
        m.setPosition({0, 0.45f, 0});
        m.setEuler({0, 90, 0});  // facing world x
        fd::RigidBody& body = m.add<fd::RigidBody>();
        body.setMass(shape.mass);
        m.add<fd::BoxCollider>(fd::Vec3{0.4f, 0.5f, 1.4f}, fd::Vec3{0, 0.3f, 0});

        fd::Object& mainBody = s.create("MainBody", &m);
        fd::Object& steer = s.create("handlebar", &mainBody);
        steer.setLocalPosition({0, 0.6f, 0.5f});
        fd::Object& axleF = s.create("AxleFront", &m);
        axleF.setLocalPosition({0, -0.1f, 0.6f});
        fd::Object& wheelF = s.create("WheelFront", &axleF);
        wheelF.add<fd::SphereCollider>(0.3f);
        fd::Object& axleB = s.create("AxleBack", &m);
        axleB.setLocalPosition({0, -0.1f, -0.6f});
        fd::Object& wheelB = s.create("WheelBack", &axleB);
        wheelB.add<fd::SphereCollider>(0.3f);

        fd::Object& soundsObj = s.create("sounds", &m);
        auto source = [&](const char* name, const char* clip, bool loop) {
            return &s.create(name, &soundsObj).add<fd::AudioSource>(clip, loop, 1.0f);
        };
        fd::Object& flame = s.create("flame", &m);

        fd::BikeDefinition d;
        d.wheels.wheels = {&wheelF, &wheelB, &axleF, &axleB};
        d.setting.MainBody = &mainBody;
        d.setting.bikeSteer = &steer;
        d.setting.gears = shape.gears;
        d.setting.maxWheelie = shape.maxWheelie;
        d.wheelieBase = shape.wheelieBase;
        fd::HitGround street;
        street.tag = "street";
        street.brakeSound = "suttaa";
        street.groundSound = "gravel";
        d.setting.hitGround.push_back(street);
        m.add<fd::BikeControl>().configure(d);
        sounds.IdleEngine = source("IdleEngine", "engine_idle", true);
        sounds.LowEngine = source("LowEngine", "engine_low", true);
        sounds.HighEngine = source("HighEngine", "engine_high", true);
        sounds.lowCrash = source("lowCrash", "lowcrash", false);
        sounds.nitro = source("nitro", "nitro", true);
        sounds.switchGear = source("switchGear", "switchgear", false);
        particles.shiftParticle2 = &flame.add<fd::ParticleEmitter>(fd::ParticlePreset::NitroFlame);
        fd::addBikeViews(m, sounds, particles);
        return m;
    }

    // Builds the scene, with `extra` for objects a test adds, and runs the
    // first frame (the ride start).
    fd::BikeControl& start(std::function<void(fd::Scene&)> extra = {}) {
        rt.registerScene(1, "ride", [this, extra](fd::Scene& s) {
            buildWorld(s);
            if (extra) extra(s);
            mopoObj = &buildMoped(s);
        });
        rt.loadScene(1);
        bike = mopoObj->get<fd::BikeControl>();
        steps(1);
        return *bike;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }
    // A new touch of the moped's body (or its entering a trigger) with
    // `other`, delivered as the physics world does it: to every component of
    // the moped in order, so the views hear it right after BikeControl.
    void touch(fd::Object& other, bool trigger = false) {
        const fd::Contact c{&other, {}, {}, 0};
        for (size_t i = 0; i < mopoObj->components().size(); ++i) {
            fd::Component& comp = *mopoObj->components()[i];
            if (!comp.live()) continue;
            if (trigger)
                comp.onTrigger(c);
            else
                comp.onContact(c);
        }
    }
    // The rules' state, for a state no input reaches quickly.
    fd::BikeState& state() const { return rig(*bike); }
    const fd::EngineSound& engine() const { return *mopoObj->get<fd::EngineSound>(); }
    fd::Object& find(std::string_view name) const { return *rt.scene()->findIncludingInactive(name); }
    MessageLog& log(std::string_view name) const { return *find(name).get<MessageLog>(); }
    const std::string& textOf(std::string_view name) const { return find(name).get<fd::UiText>()->text; }
};

}  // namespace fdtest
