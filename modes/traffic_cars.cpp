/*
 * Keeps two cars near the moped by moving them along world x whenever it gets too far from them.
 * Each looks the moped up once in a delayed findmopo, which sets ready even if none was found, so
 * mopo is checked separately wherever it is used.
 */
#include "modes/traffic_cars.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
BikeControl* findMoped(Scene& s) {
    Object* m = s.find(names::kPlayerMoped);
    return m ? m->get<BikeControl>() : nullptr;
}
}  // namespace

void turnCarWheels(Object& car, float degrees, int axis) {
    Object* body = car.child(0);
    if (!body) return;
    // Any axis other than 0 turns about z.
    const Quat turn = axis == 0 ? Quat::euler(degrees, 0, 0) : Quat::euler(0, 0, degrees);
    for (size_t i : {4, 1, 2, 3})
        if (Object* w = body->child(i)) w->setLocalRotation(w->localRotation() * turn);
}

bool AheadCar::invoke(std::string_view op) { return dispatchOperation(*this, op, {{"findmopo", &AheadCar::findmopo}}); }

void AheadCar::onCreated() { object().invokeLater("findmopo", 1); }

void AheadCar::findmopo() {
    mopo = findMoped(scene());
    ready = 1;
}

void AheadCar::onUpdate(float dt) {
    if (ready != 1 || !mopo) return;
    Object& car = object();
    const Vec3 m = mopo->object().position();
    distancetomopo = distance(car.position(), m);
    Vec3 p = car.position();
    // With the car at x 100 and the moped at 121, the gap exceeds 20 and the car jumps to 471; its
    // y and z stay.
    if (m.x > p.x + traffic::kPassedBy) {
        p.x = m.x + traffic::kLeap;
        car.setPosition(p);
    }
    car.translate(car.right() * (traffic::kAheadSpeed * dt));
}

bool BehindCar::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"findmopo", &BehindCar::findmopo}, {"checkback", &BehindCar::checkback}});
}

void BehindCar::onCreated() {
    object().invokeLater("findmopo", 3);
    // The first check falls due together with findmopo, so checkback must cope with a null moped.
    object().invokeRepeating("checkback", 3, 1);
}

void BehindCar::findmopo() {
    mopo = findMoped(scene());
    ready = 1;
}

void BehindCar::checkback() {
    if (!mopo) return;
    Object& car = object();
    Vec3 p = car.position();
    const float mx = mopo->object().position().x;
    // With the car at x 400 and the moped at 340, the limit is 350 and the car jumps to -10.
    if (mx < p.x - traffic::kLeftBehind) {
        p.x = mx - traffic::kLeap;
        car.setPosition(p);
    }
}

void BehindCar::onPhysicsStep() {
    // Only ready is needed here: the car keeps driving even if no moped was found.
    if (ready != 1) return;
    Object& car = object();
    car.translate(car.right() * traffic::kBehindStep);
    turnCarWheels(car, traffic::kWheelTurn, 0);
}

}  // namespace fd
