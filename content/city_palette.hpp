// The city's colours in one small texture: every plain-coloured piece of
// the town takes its colour from a texel block of it, so pieces of many
// colours merge into one mesh and one material (one draw per ground cell
// instead of one per colour).
#pragma once
#include "content/mesh_kit.hpp"

namespace fd::city {

enum class Paint : int {
    Asphalt, Lines, Pavement, Square, Roof, Awning, ShopGlass, LampPost, LampLight, Lawn, Path, Water, Stone,
    Trunk, Leaves, LeavesDark, Fields, Ramp,
    Car0, Car1, Car2, Car3, Car4, Car5, Car6, CarGlass, Tyre, CarLights, PoliceWhite, PoliceBlue, VanOrange,
    Shirt0, Shirt1, Shirt2, Shirt3, Shirt4, Shirt5, Trousers0, Trousers1, Trousers2, Skin,
    BikeBlue, Cat, Pig, FlagPole, FlagRed, FlagYellow, FlagBlue, Banner, Turbine,
    Furniture, Wood, PostRed, Planter,
    Count
};
constexpr int kCarPaints = 7;
inline Paint carPaint(int n) { return static_cast<Paint>(static_cast<int>(Paint::Car0) + n % kCarPaints); }
inline Paint shirtPaint(int n) { return static_cast<Paint>(static_cast<int>(Paint::Shirt0) + n % 6); }
inline Paint trousersPaint(int n) { return static_cast<Paint>(static_cast<int>(Paint::Trousers0) + n % 3); }

// The lit material of the palette.
const kit::MatPtr& paletteMaterial();
// `m` with every vertex reading colour `p`.
Mesh painted(Mesh m, Paint p);
// Appends `piece` in colour `p` into the last slot of `into`.
void mergePainted(Mesh& into, const Mesh& piece, Paint p, const Vec3& offset = {}, const Quat& rot = {});
// A box of colour `p` from the asset cache.
kit::MeshPtr paintedBox(Scene& s, const Vec3& size, Paint p, float bevel = 0);
// A child drawing `mesh` with the palette.
Object& paletted(Scene& s, Object& parent, std::string name, const kit::MeshPtr& mesh, const Vec3& pos = {},
                 const Vec3& euler = {});

}  // namespace fd::city
