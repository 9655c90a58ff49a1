// Meshes of the moped parts, in the frame of the moped's body ("Main"):
// origin at the rear axle, +z forward, y up, the ground at y = -radius.
#pragma once
#include <string_view>
#include <utility>

#include "content/mesh_kit.hpp"
#include "content/mopeds/moped_style.hpp"
#include "platform/render.hpp"

namespace fd::moped {

// The asset key of a part made from the style: the part's name and every
// field of the style.
AssetKey partKey(std::string_view part, const MopedStyle& st);
// A part's mesh from the asset cache; `make` may read the style and
// `variant` (a stage, a side, a position) and nothing else.
template <class F>
kit::MeshPtr cachedPart(Scene& s, std::string_view part, const MopedStyle& st, float variant, F&& make) {
    return kit::cachedMesh(s, partKey(part, st).add(variant), std::forward<F>(make));
}

// A round tube from a to b.
Mesh tube(const Vec3& a, const Vec3& b, float radius, int segments = 6);
// A cylinder lying along the x axis (wheel parts), centred on `at`.
Mesh axleCylinder(float radius, float width, const Vec3& at = {}, int segments = 14);

// Wheel parts, centred on the axle. Tyre stages 0 to 4 grow from the road
// tyre to the drag slick; rim stages 0 to 4 are wire spokes, five spokes,
// three spokes, a full disc and split spokes.
Mesh tyre(const MopedStyle& st, int stage);
Mesh rim(const MopedStyle& st, int stage);
Mesh hub(const MopedStyle& st);
Mesh brakeDisc(const MopedStyle& st, float side);
Mesh sprocket(const MopedStyle& st);

// Exhaust variant of a stage: stage 0 is the model's own pipe, stages 1
// to 4 the bought ones, each bigger than the last.
PipeKind exhaustKindOf(const MopedStyle& st, int stage);
Mesh exhaust(const MopedStyle& st, PipeKind kind, int stage);
// Turbo stage 1..4 (stage 0 has no turbo): snail and pipes, then a cooler.
Mesh turboSnail(const MopedStyle& st, int stage);
// Nitro stage 1..4: bottles (slot 0) and their valves (slot 1).
Mesh nitroBottles(const MopedStyle& st, int stage);
// Rear shock variant 0..4: the spring (slot 0) and the damper rod (slot 1).
Mesh shock(const MopedStyle& st, int variant);
// The frame tubes of the model, and its swingarm reaching back to z.
Mesh frame(const MopedStyle& st);
Mesh swingarm(const MopedStyle& st, float axleZ);

// Where the model's seat point (the rider's hips) is, in the body frame.
Vec3 seatPoint(const MopedStyle& st);
// Where the steering head is, relative to the front axle.
Vec3 steerHead(const MopedStyle& st);

}  // namespace fd::moped
