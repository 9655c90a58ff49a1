// Scenery pieces for the drag tracks, merged into a few meshes so that a
// whole roadside costs a handful of draw calls.
#pragma once
#include "engine/random.hpp"
#include "platform/render.hpp"

namespace fd::scenery {

// Mesh groups filled by the helpers below; each becomes one renderer with
// one material per group.
struct Batch {
    Mesh a, b, c, d;
};

// A white-trunked birch: trunk into `trunks`, leaves into `leaves`.
void birch(Mesh& trunks, Mesh& leaves, const Vec3& at, float height);
// A pine: trunk and a stack of three cones.
void pine(Mesh& trunks, Mesh& needles, const Vec3& at, float height);
// A gabled barn: walls, roof and white corner trim.
void barn(Mesh& walls, Mesh& roof, Mesh& trim, const Vec3& at, const Vec3& size, float yawDeg);
// A block of flats or a shop front: body and a grid of windows on the side
// that faces the strip (`facing` = +1 for +z, -1 for -z).
void building(Mesh& body, Mesh& windows, const Vec3& at, const Vec3& size, float facing);
// A row of low-poly spectators' stands along x.
void stand(Mesh& frame, Mesh& seats, const Vec3& at, float length, float facing);

// Rows of trees or objects along the strip on both sides, from x0 to x1.
template <class F>
void alongStrip(Random& rnd, float x0, float x1, float minGap, float maxGap, F&& place) {
    for (float x = x0; x < x1; x += rnd.rangeFloat(minGap, maxGap)) {
        float side = rnd.rangeInclusive(0, 1) ? 1.0f : -1.0f;
        place(x, side);
    }
}

}  // namespace fd::scenery
