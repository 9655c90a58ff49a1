// The city's vehicles: the car model, the police car at its waiting point,
// the traffic on the two through streets, the cars that circle blocks near
// the moped, and the car group a trigger sends down a street.
#include <string>
#include <vector>

#include "content/city_palette.hpp"
#include "content/city_vehicles.hpp"
#include "content/city_world.hpp"
#include "content/mesh_kit.hpp"
#include "engine/random.hpp"
#include "modes/animated_car.hpp"
#include "modes/police_car.hpp"
#include "modes/town_spinners.hpp"
#include "modes/traffic_cars.hpp"
#include "platform/audio.hpp"
#include "platform/navigation.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd::city {
namespace {

constexpr float kCarLength = 4.4f, kCarWidth = 1.9f, kCarHeight = 1.5f, kWheelRadius = 0.36f;

// A car facing +x in one mesh (lower body and cabin in `body`, the cabin
// in `cabin`, windows and lights), and a wheel whose axle is the wheel
// object's own x (and one whose axle is its z).
Mesh carBody(Paint body, Paint cabin) {
    Mesh m;
    mergePainted(m, makeBox({kCarLength, 0.75f, kCarWidth}, 0.12f), body, {0, 0.3f + 0.375f, 0});
    mergePainted(m, makeBox({2.3f, 0.62f, kCarWidth - 0.2f}, 0.1f), cabin, {-0.25f, 1.05f + 0.31f, 0});
    mergePainted(m, makeBox({2.36f, 0.44f, kCarWidth - 0.14f}), Paint::CarGlass, {-0.25f, 1.38f, 0});
    for (float z : {-0.65f, 0.65f}) {
        mergePainted(m, makeBox({0.05f, 0.16f, 0.36f}), Paint::CarLights, {kCarLength * 0.5f, 0.78f, z});
        mergePainted(m, makeBox({0.05f, 0.16f, 0.36f}), Paint::CarLights, {-kCarLength * 0.5f, 0.78f, z});
    }
    return m;
}

kit::MeshPtr carBodyMesh(Scene& s, Paint body, Paint cabin) {
    return kit::cachedMesh(s, AssetKey(names::kCityTrack).add("car").add(static_cast<int>(body)).add(static_cast<int>(cabin)),
                           [&] { return carBody(body, cabin); });
}

// A tyre and its hub, the axle along x.
Mesh wheelShape() {
    Mesh w;
    kit::merge(w, makeTorus(kWheelRadius - 0.1f, 0.11f, 12, 5));
    kit::merge(w, makeCylinder(0.2f, 0.18f, 8), {}, Quat::euler(0, 0, 90));
    return painted(std::move(w), Paint::Tyre);
}

kit::MeshPtr wheelMesh(Scene& s, bool axleZ) {
    return kit::cachedMesh(s, AssetKey(names::kCityTrack).add("carwheel").add(axleZ), [axleZ] {
        Mesh out;
        out.append(wheelShape(), {}, axleZ ? Quat::euler(0, 90, 0) : Quat{});
        return out;
    });
}

// The body as child 0 of the car, an empty "cabin" as the body's child 0
// and the wheels as its children 1..4.
Object& carBodyAndWheels(Scene& s, Object& car, const kit::MeshPtr& body, bool axleZ, const Vec3& bodyEuler) {
    Object& b = paletted(s, car, "carbody", body, {}, bodyEuler);
    kit::node(s, b, "cabin");
    const auto wheel = wheelMesh(s, axleZ);
    for (float x : {1.35f, -1.35f})
        for (float z : {0.82f, -0.82f}) paletted(s, b, "wheel", wheel, {x, kWheelRadius, z}, {0, axleZ ? 0.0f : 90.0f, 0});
    return b;
}

}  // namespace

Object& carModel(Scene& s, Object& parent, const std::string& name, const Vec3& at, float yaw, Paint paint, bool solid) {
    Object& car = kit::node(s, parent, name, at, {0, yaw, 0});
    if (solid) {
        car.setTag(names::kCarTag);
        car.add<BoxCollider>(Vec3{kCarLength, kCarHeight, kCarWidth}, Vec3{0, kCarHeight * 0.5f + 0.1f, 0});
        car.add<RigidBody>().setKinematic(true);
    }
    carBodyAndWheels(s, car, carBodyMesh(s, paint, paint), false, {});
    return car;
}

Object& parkedCar(Scene& s, Object& parent, const std::string& name, Paint paint) {
    // Parked, the wheels never turn: the whole car is one mesh.
    const auto mesh = kit::cachedMesh(s, AssetKey(names::kCityTrack).add("parkedcar").add(static_cast<int>(paint)), [&] {
        Mesh m = carBody(paint, paint);
        const Mesh wheel = wheelShape();
        for (float x : {1.35f, -1.35f})
            for (float z : {0.82f, -0.82f}) kit::merge(m, wheel, {x, kWheelRadius, z}, Quat::euler(0, 90, 0));
        return m;
    });
    return paletted(s, parent, name, mesh);
}

namespace {

// The police car faces +z (its agent turns it that way): the car model
// turned a quarter inside it, with wheels that turn about their own z.
void buildPoliceCar(Scene& s, Object& plan) {
    Object& car = kit::node(s, plan, names::kPoliceCar, {police::kWaitingPoint.x, 0, police::kWaitingPoint.z}, {0, 90, 0});
    car.setTag(names::kCarTag);
    car.add<BoxCollider>(Vec3{kCarWidth, kCarHeight, kCarLength + 0.2f}, Vec3{0, kCarHeight * 0.5f + 0.1f, 0});
    car.add<RigidBody>().setKinematic(true);
    Object& body = carBodyAndWheels(s, car, carBodyMesh(s, Paint::PoliceWhite, Paint::PoliceBlue), true, {0, -90, 0});
    Object& cabin = *body.child(0);
    // The light bar: blue and red lamps blinking in turn.
    const auto blue = Material::make("citysirenblue", {0.15f, 0.35f, 1.0f, 1}, "Unlit");
    const auto red = Material::make("citysirenred", {1.0f, 0.15f, 0.12f, 1}, "Unlit");
    Object& left = kit::part(s, cabin, "sirenlight", kit::box(s, {0.3f, 0.16f, 0.6f}), {blue}, {-0.25f, 1.76f, 0.4f});
    Object& right = kit::part(s, cabin, "sirenlight", kit::box(s, {0.3f, 0.16f, 0.6f}), {red}, {-0.25f, 1.76f, -0.4f});
    left.add<Flare>();
    right.add<Flare>().mytime = 10;

    auto& agent = car.add<NavAgent>();
    agent.setSpeed(34);
    agent.setAcceleration(18);
    agent.setAngularSpeed(220);
    agent.setStoppingDistance(0.5f);
    car.add<AudioSource>(names::kSirenClip, true, 0.0f);
    car.add<PoliceCar>();
}

Paint paint(Random& rnd) { return carPaint(rnd.rangeExclusive(0, kCarPaints)); }

// Eastbound cars in the right-hand lane of each through street drive on
// ahead of the moped; westbound ones creep back behind it.
void buildTraffic(Scene& s, Object& plan) {
    Object& traffic = kit::node(s, plan, "traffic");
    Random rnd(74);
    for (float z : kThroughZ) {
        for (float x : {420.0f, 560.0f, 700.0f}) {
            carModel(s, traffic, names::kCarTag, {x + rnd.rangeFloat(-20, 20), 0, z - 4}, 0, paint(rnd), true)
                .add<AheadCar>();
        }
        for (float x : {250.0f, 120.0f, -20.0f}) {
            carModel(s, traffic, names::kCarTag, {x + rnd.rangeFloat(-20, 20), 0, z + 4}, 0, paint(rnd), true)
                .add<BehindCar>();
        }
    }
}

// A car circling a block in the right-hand lane, clockwise seen from above.
void circlingCar(Scene& s, Object& parent, const Block& b, float start, Paint c) {
    const float l = b.x0 - kHalfStreet + 4, r = b.x1 + kHalfStreet - 4;
    const float lo = b.z0 - kHalfStreet + 4, hi = b.z1 + kHalfStreet - 4;
    Object& car = carModel(s, parent, "animcar", {l, 0, lo}, 0, c, true);
    auto& path = car.add<PathAnimation>();
    path.points = {{l, 0, lo}, {l, 0, hi}, {r, 0, hi}, {r, 0, lo}};
    path.speed = 11;
    path.setEnabled(false);
    auto& anim = car.add<AnimatedCar>();
    anim.animationstartposition = start;
    anim.animator = &path;
}

void buildCirclingCars(Scene& s, Object& plan) {
    Object& group = kit::node(s, plan, "blocktraffic");
    Random rnd(8);
    circlingCar(s, group, block(1, 2), 0.1f, paint(rnd));
    circlingCar(s, group, block(1, 2), 0.6f, paint(rnd));
    circlingCar(s, group, block(2, 1), 0.3f, paint(rnd));
    circlingCar(s, group, block(0, 1), 0.8f, paint(rnd));
}

}  // namespace

Object& buildCarGroup(Scene& s) {
    Object& root = s.create(kCarGroupTemplate);
    Random rnd(3);
    for (int i = 0; i < 4; ++i)
        carModel(s, root, names::kCarTag, {i * 9.0f, 0, static_cast<float>(i % 2) * 3.5f - 1.75f}, 0, paint(rnd), true)
            .add<AheadCar>();
    return root;
}

void buildCityVehicles(Scene& s, Object& plan) {
    buildPoliceCar(s, plan);
    buildTraffic(s, plan);
    buildCirclingCars(s, plan);
}

}  // namespace fd::city
