// The bodywork of a moped model (tank, panels, fairings, seat, engine, lamps)
// and the parts that turn with the handlebar (fork, bars, lamp, fender).
#pragma once
#include "content/mesh_kit.hpp"
#include "content/mopeds/moped_style.hpp"

namespace fd::moped {

// One set per moped built: painting one moped never tints another.
struct Materials {
    kit::MatPtr body, accent, chassis, rim, rim2, seat, tyre, chrome, dark, lamp, tail, nitro, glass;
    explicit Materials(const MopedStyle& st);
};

void buildBodywork(Scene& s, Object& bodywork, const MopedStyle& st, const Materials& m);
void buildSteerParts(Scene& s, Object& steer, const MopedStyle& st, const Materials& m);

}  // namespace fd::moped
