// A ride scene for the camera, the controls and the HUD: the real ride
// camera and HUD, a moped "mopo" with its viewpoint rig "Components"
// (children 3, 4, 5 are the viewpoints) and a rider "Player" whose
// "Skin_Mesh" and "helmet" carry renderers. The moped's BikeControl is
// switched off so that only what the camera and the controls write to it
// changes; its body floats (no gravity).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ride_hud.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "tests/ride/bike_test_access.hpp"

namespace fdtest {

// Takes every operation sent to its object and counts it.
// The log outlives the scene, so a test can read it after a scene load.
struct OpLog : fd::Component {
    explicit OpLog(std::vector<std::string>* out) : ops(out) {}
    std::vector<std::string>* ops;
    bool invoke(std::string_view op) override {
        ops->emplace_back(op);
        return true;
    }
};

inline int countOf(const std::vector<std::string>& ops, std::string_view op) {
    int n = 0;
    for (const auto& o : ops) n += o == op;
    return n;
}

// Runs an action once, inside the next frame: a scene load asked for from
// a frame waits for the frame's end, as a real press would.
struct NextFrame : fd::Component {
    std::function<void()> action;
    void onUpdate(float) override {
        if (!action) return;
        auto a = std::move(action);
        action = nullptr;
        a();
    }
};

struct CameraScene {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    fd::Object* mopo = nullptr;
    fd::BikeControl* bike = nullptr;
    fd::Object* viewpointRig = nullptr;
    std::vector<fd::Object*> vp;  // the three viewpoints
    fd::Object* camObj = nullptr;
    fd::BikeCamera* cam = nullptr;

    static fd::Object& rendered(fd::Scene& s, const char* name, fd::Object* parent) {
        fd::Object& o = s.create(name, parent);
        o.add<fd::MeshRenderer>(std::make_shared<const fd::Mesh>(fd::makeBox({0.3f, 0.3f, 0.3f})),
                                std::vector<std::shared_ptr<fd::Material>>{fd::Material::make("m", {})});
        return o;
    }

    void buildMoped(fd::Scene& s) {
        fd::Object& m = s.create("mopo");
        m.setPosition({10, 1, 20});
        m.setEuler({0, 90, 0});
        fd::RigidBody& body = m.add<fd::RigidBody>();
        body.setMass(100);
        body.setUseGravity(false);
        m.add<fd::BoxCollider>(fd::Vec3{0.4f, 0.5f, 1.4f});
        fd::Object& comps = s.create("Components", &m);
        for (int i = 0; i < 6; ++i) s.create("rigpart" + std::to_string(i), &comps);
        comps.child(3)->setLocalPosition({2, 1, 3});
        comps.child(4)->setLocalPosition({0, 1.3f, 0.2f});
        comps.child(5)->setLocalPosition({0.5f, 0.8f, -2});
        fd::Object& player = s.create("Player", &m);
        rendered(s, "Skin_Mesh", &player);
        rendered(s, "helmet", &player);
        fd::BikeControl& b = m.add<fd::BikeControl>();
        b.setEnabled(false);
        fd::BikeDefinition d;
        d.setting.cameraSwitchView = {comps.child(3), comps.child(4), comps.child(5)};
        d.setting.bikerMan = &player;
        b.configure(d);
        viewpointRig = &comps;
        mopo = &m;
        bike = &b;
        vp = d.setting.cameraSwitchView;
    }

    // Builds the ride camera, the HUD and (unless `withMoped` is false) the
    // moped, then runs one frame. The camera is pointed at the moped as the
    // moped assembly does it.
    void start(int sceneIndex = 1, bool withMoped = true, std::function<void(fd::Scene&)> extra = {}) {
        rt.registerScene(sceneIndex, "ride", [=, this](fd::Scene& s) {
            fd::buildRideCamera(s);
            fd::buildRideHud(s);
            if (withMoped) buildMoped(s);
            if (extra) extra(s);
        });
        rt.loadScene(sceneIndex);
        camObj = rt.scene()->find("Main Camera");
        cam = camObj->get<fd::BikeCamera>();
        if (withMoped) cam->newtarget();
        frames(1);
    }

    // The moped spawned into a running ride, as the moped assembly does it.
    void buildMopedLater() {
        buildMoped(*rt.scene());
        cam->newtarget();
    }

    // Presses, clicks and messages that may load a scene go through here.
    void inFrame(std::function<void()> action) {
        fd::Object& o = rt.scene()->create("nextframe");
        o.add<NextFrame>().action = std::move(action);
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
    fd::Scene& scene() const { return *rt.scene(); }
    fd::Object& find(std::string_view name) const { return *rt.scene()->findIncludingInactive(name); }
    const std::string& textOf(std::string_view name) const { return find(name).get<fd::UiText>()->text; }
    bool riderShown() const {
        return find("Skin_Mesh").get<fd::MeshRenderer>()->enabled() && find("helmet").get<fd::MeshRenderer>()->enabled();
    }
    bool riderHidden() const {
        return !find("Skin_Mesh").get<fd::MeshRenderer>()->enabled() &&
               !find("helmet").get<fd::MeshRenderer>()->enabled();
    }
};

inline float gap(const fd::Vec3& a, const fd::Vec3& b) { return fd::distance(a, b); }

}  // namespace fdtest
