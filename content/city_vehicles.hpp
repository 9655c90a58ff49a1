// The city's vehicles (content/city_vehicles.cpp).
#pragma once
#include <string>

#include "content/city_palette.hpp"
#include "engine/math.hpp"

namespace fd {
class Object;
class Scene;

namespace city {
constexpr const char* kCarGroupTemplate = "autoryhma";  // the car group a trigger sends off

// A car facing +x with its body as child 0, an empty cabin node as the
// body's child 0 and the wheels as its children 1..4; `solid` gives it a kinematic body
// with the traffic tag.
Object& carModel(Scene& s, Object& parent, const std::string& name, const Vec3& at, float yaw, Paint paint, bool solid);
// A parked car: one object drawing the whole car.
Object& parkedCar(Scene& s, Object& parent, const std::string& name, Paint paint);
Object& buildCarGroup(Scene& s);
void buildCityVehicles(Scene& s, Object& plan);
}  // namespace city
}  // namespace fd
