// The time attack's ghost path: the samples of a lap (the moped's position
// and rotation ten times a second), how a path is saved under the track's
// keys and read back, the ghost's step towards its next sample, and the
// lap time as the whole seconds the game keeps.
#pragma once
#include <vector>

#include "engine/math.hpp"

namespace fd {

class Store;

struct PathSample {
    Vec3 position;
    Quat rotation;
};
using Path = std::vector<PathSample>;

// The saved path of track `track`. When the store holds the path's sample
// count, exactly that many samples are read (fewer if a sample is missing);
// a path saved without the count runs while its "positionx" keys do.
Path loadGhostPath(const Store& store, int track);

// Saves `path` under track `track`'s keys, sample k at index k, with its
// sample count, as one batch. `zOffset` is added to every saved z.
void saveGhostPath(Store& store, int track, const Path& path, float zOffset = 0);

// The lap time as the "timeattack" key keeps it: rounded to whole seconds,
// halves to the even neighbour.
int wholeLapSeconds(float lapTime);

// Spherical interpolation of two positions as directions from the origin,
// with their lengths interpolated in a line; t is clamped to 0..1.
Vec3 slerpPosition(const Vec3& from, const Vec3& to, float t);

}  // namespace fd
