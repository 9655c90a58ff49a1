// A runtime with one scene built by the test, stepped in whole physics steps.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"

namespace fdtest {

// The store is declared before the runtime because rt is built from *store: members are built in
// declaration order and destroyed in reverse. Call load() first, since the other methods work on
// the scene it loads.
struct PhysicsScene {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};

    fd::Scene& load(std::function<void(fd::Scene&)> build) {
        rt.registerScene(0, "t", std::move(build));
        rt.loadScene(0);
        return *rt.scene();
    }
    // One frame of 0.02 s is exactly one physics step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }
    // The lookup's result is dereferenced unchecked, so the name has to exist; inactive objects
    // are found too.
    fd::Object& find(std::string_view name) { return *rt.scene()->findIncludingInactive(name); }
    fd::PhysicsWorld& world() { return rt.scene()->system<fd::PhysicsWorld>(); }
};

// Records what the physics tells its object.
struct Probe : fd::Component {
    std::vector<fd::Contact> contacts, triggers;
    void onContact(const fd::Contact& c) override { contacts.push_back(c); }
    void onTrigger(const fd::Contact& c) override { triggers.push_back(c); }
};

// Collects log lines while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    std::function<void(std::string_view)> old;
    LogCapture() {
        // The sink holds this, so a capture must stay at its address while it lives, and nested
        // captures must end in reverse order for the right sink to come back.
        old = fd::setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { fd::setLogSink(old); }
    bool has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Without a RigidBody the box stays static. pos is its centre: at y = -0.5 with a height of 1, the
// top face lies at y = 0.
inline fd::Object& staticBox(fd::Scene& s, const char* name, const fd::Vec3& pos, const fd::Vec3& size,
                             const char* tag = "maa") {
    fd::Object& o = s.create(name);
    o.setTag(tag);
    o.setPosition(pos);
    o.add<fd::BoxCollider>(size);
    return o;
}

inline fd::Object& dynamicBox(fd::Scene& s, const char* name, const fd::Vec3& pos, const fd::Vec3& size, float mass) {
    fd::Object& o = s.create(name);
    o.setPosition(pos);
    o.add<fd::BoxCollider>(size);
    o.add<fd::RigidBody>().setMass(mass);
    return o;
}

// The moped as the ride sets it up: a 1.8 m body on two wheel contacts with
// the ride's wheel settings, centre of mass low (0, -0.6, 0).
inline fd::Object& moped(fd::Scene& s, const fd::Vec3& pos, float yawDeg = 0, float mass = 300) {
    fd::Object& m = s.create("mopo");
    m.setPosition(pos);
    m.setEuler({0, yawDeg, 0});
    m.add<fd::BoxCollider>(fd::Vec3{0.6f, 0.6f, 1.8f});
    auto& body = m.add<fd::RigidBody>();
    body.setMass(mass);
    body.setCentreOfMass({0, -0.6f, 0});
    const char* names[2] = {"WheelFrontWheelContact", "WheelBackWheelContact"};
    // Equal distances before and behind the centre of mass make each wheel carry half the body.
    const float z[2] = {0.65f, -0.65f};
    for (int i = 0; i < 2; ++i) {
        fd::Object& w = s.create(names[i], &m);
        w.setLocalPosition({0, -0.2f, z[i]});
        auto& wc = w.add<fd::WheelContact>();
        wc.setSuspensionDistance(0.2f);
        wc.setSpring(35000);
        wc.setDamper(5000);
        // At rest 90 % of the 0.2 m travel is compressed, leaving 0.02 m, so the body's origin
        // stands 0.2 + 0.02 + 0.3 = 0.52 m above the road.
        wc.setTargetPosition(0.9f);
        wc.setRadius(0.3f);
        wc.setMass(1000);
        wc.setForwardFriction({0.4f, 1, 0.8f, 0.5f, 1});
        wc.setSidewaysFriction({0.2f, 1, 0.5f, 0.75f, 1});
    }
    return m;
}

// An i of 0 gives the front wheel, any other value the rear one. The search goes by name below m,
// so a wheel moved to another parent must be held by reference.
inline fd::WheelContact& wheel(fd::Object& m, int i) {
    return *m.findChild(i == 0 ? "WheelFrontWheelContact" : "WheelBackWheelContact")->get<fd::WheelContact>();
}

}  // namespace fdtest
