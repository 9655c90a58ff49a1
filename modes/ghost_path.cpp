/*
 * Keeps a lap as numbered samples in the store, seven numbers for each, and rebuilds the path from
 * them. Saving writes the samples and then their count in one batch; loading walks the indexes
 * from 0 until the count or a gap ends it. slerpPosition is separate from storage and blends two
 * positions by direction and length.
 */
#include "modes/ghost_path.hpp"

#include <algorithm>
#include <cmath>

#include "platform/store.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

bool sampleSaved(const Store& store, int track, int k) { return keys::ghostPosition(track, 0, k).present(store); }

PathSample readSample(const Store& store, int track, int k) {
    PathSample s;
    s.position = {keys::ghostPosition(track, 0, k).get(store), keys::ghostPosition(track, 1, k).get(store),
                  keys::ghostPosition(track, 2, k).get(store)};
    s.rotation = {keys::ghostRotation(track, 0, k).get(store), keys::ghostRotation(track, 1, k).get(store),
                  keys::ghostRotation(track, 2, k).get(store), keys::ghostRotation(track, 3, k).get(store)};
    return s;
}

}  // namespace

Path loadGhostPath(const Store& store, int track) {
    Path path;
    const auto count = keys::ghostSampleCount(track);
    const bool counted = count.present(store);
    const int limit = counted ? count.get(store) : -1;
    // Saving a shorter lap does not delete the older samples beyond it. With 300 saved over 420,
    // the keys 300 to 419 remain, and only the count stops them being read.
    for (int k = 0; (!counted || k < limit) && sampleSaved(store, track, k); ++k) path.push_back(readSample(store, track, k));
    return path;
}

void saveGhostPath(Store& store, int track, const Path& path, float zOffset) {
    Store::Batch batch(store);
    for (size_t i = 0; i < path.size(); ++i) {
        const int k = static_cast<int>(i);
        const PathSample& s = path[i];
        keys::ghostPosition(track, 0, k).set(store, s.position.x);
        keys::ghostPosition(track, 1, k).set(store, s.position.y);
        keys::ghostPosition(track, 2, k).set(store, s.position.z + zOffset);
        keys::ghostRotation(track, 0, k).set(store, s.rotation.x);
        keys::ghostRotation(track, 1, k).set(store, s.rotation.y);
        keys::ghostRotation(track, 2, k).set(store, s.rotation.z);
        keys::ghostRotation(track, 3, k).set(store, s.rotation.w);
    }
    keys::ghostSampleCount(track).set(store, static_cast<int>(path.size()));
}

// The "#" text of the time read back as a number is the rounded value.
int wholeLapSeconds(float lapTime) { return R(lapTime); }

Vec3 slerpPosition(const Vec3& from, const Vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = from.length(), lb = to.length();
    // A position at the origin has no direction to turn.
    if (la < 1e-6f || lb < 1e-6f) return lerp(from, to, t);
    const Vec3 a = from / la, b = to / lb;
    // Rounding can push the dot product past 1, where acos gives NaN.
    const float c = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    const float angle = std::acos(c);
    const float len = la + (lb - la) * t;
    if (angle < 1e-5f) return lerp(a, b, t).normalized() * len;
    const float s = std::sin(angle);
    if (s < 1e-6f) return lerp(from, to, t);  // opposite directions: no one plane between them
    // From (2,0,0) to (0,0,4) at t = 0.5 the length is 3 and both weights are 0.707, giving about
    // (2.12, 0, 2.12).
    const Vec3 dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
    return dir * len;
}

}  // namespace fd
