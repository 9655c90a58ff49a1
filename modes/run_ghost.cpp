/*
 * Loads a recorded run, shows it as a second moped and hides the opponent's meshes. The path is a
 * list of timed points kept as comma-separated text: readPath and writePath must agree on its
 * eight columns, and at() blends between two neighbouring points. onStart prepares everything
 * once, then each frame turns the race clock into a path time and places the ghost. Without a path
 * nothing is created and the opponent stays visible.
 */
#include "modes/run_ghost.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/number_text.hpp"
#include "engine/runtime.hpp"
#include "modes/drag_race.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/ghost_race.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

const char* RunGhost::distanceTag(int worldCode) {
    switch (distanceClass(worldCode).distance) {
        case Distance::Eighth: return "eighth";
        case Distance::Quarter: return "quarter";
        case Distance::Mile: return "mile";
    }
    return "eighth";
}

// The first line is skipped unread. A line with fewer than eight numbers, or with a time or
// position that is not finite, is dropped and the rest still count. Points are added to `out` in
// file order without sorting, and at() needs their times ascending.
bool RunGhost::readPath(const std::string& file, std::vector<GhostPoint>& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        GhostPoint p;
        if (std::sscanf(line.c_str(), "%f,%f,%f,%f,%f,%f,%f,%f", &p.t, &p.x, &p.y, &p.z, &p.qx, &p.qy, &p.qz, &p.qw) ==
                8 &&
            std::isfinite(p.t) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            out.push_back(p);
    }
    return !out.empty();
}

bool RunGhost::writePath(const std::string& file, const std::vector<GhostPoint>& path, std::string& error) {
    std::string text = "t,x,y,z,qx,qy,qz,qw\n";
    text.reserve(text.size() + path.size() * 72);
    for (const GhostPoint& p : path) {
        const float position[] = {p.t, p.x, p.y, p.z};
        const float rotation[] = {p.qx, p.qy, p.qz, p.qw};
        for (float v : position) {
            appendFixed(text, v, 4);
            text += ',';
        }
        for (float v : rotation) {
            appendFixed(text, v, 6);
            text += ',';
        }
        // Each value leaves a comma behind it; the last one of the row becomes the line end.
        text.back() = '\n';
    }
    std::ofstream f(file, std::ios::trunc | std::ios::binary);
    f << text;
    if (!f) error = "cannot write " + file;
    return static_cast<bool>(f);
}

GhostPoint RunGhost::at(const std::vector<GhostPoint>& path, float t) {
    if (path.empty()) return {};
    if (t <= path.front().t) return path.front();
    if (t >= path.back().t) return path.back();
    // The two end tests above leave t strictly inside the path, so the search finds neither the
    // first point nor the end, and the point before it exists.
    auto it = std::lower_bound(path.begin(), path.end(), t, [](const GhostPoint& p, float v) { return p.t < v; });
    const GhostPoint& b = *it;
    const GhostPoint& a = *(it - 1);
    // Between points at 1.0 s and 1.5 s, t = 1.2 gives f = 0.4, so x from 10 to 20 becomes 14.
    const float f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0f;
    auto mix = [f](float u, float v) { return u + f * (v - u); };
    GhostPoint p{t, mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), 0, 0, 0, 1};
    // The rotation the short way round, normalised.
    const float dot = a.qx * b.qx + a.qy * b.qy + a.qz * b.qz + a.qw * b.qw;
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way, so b's sign is flipped.
    const float s = dot < 0 ? -1.0f : 1.0f;
    p.qx = mix(a.qx, s * b.qx);
    p.qy = mix(a.qy, s * b.qy);
    p.qz = mix(a.qz, s * b.qz);
    p.qw = mix(a.qw, s * b.qw);
    const float n = std::sqrt(p.qx * p.qx + p.qy * p.qy + p.qz * p.qz + p.qw * p.qw);
    if (n > 1e-6f) {
        p.qx /= n;
        p.qy /= n;
        p.qz /= n;
        p.qw /= n;
    }
    return p;
}

void RunGhost::onStart() {
    if (path.empty()) {
        const int w = keys::worldCode.get(runtime().store());
        readPath(bestPathFile(runtime().store().path(), distanceTag(w)), path);
    }
    if (path.empty()) return;
    ghost_ = scene().instantiate(names::kGhostTemplate);
    if (ghost_) ghost_->setName(kObjectName + std::string(" moped"));
    // The opponent races on out of sight.
    if (Object* e = scene().find(names::kOpponent)) {
        // Walks the opponent and its descendants with a stack. Only the renderers are switched
        // off, so its components go on running.
        std::vector<Object*> stack{e};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (auto* r = o->get<MeshRenderer>()) r->setEnabled(false);
            for (Object* c : o->children()) stack.push_back(c);
        }
    }
    if (Object* g = scene().find(names::kRace)) race_ = g->get<DragRace>();
    // Places the ghost at once instead of leaving it at the template's position until the first
    // frame.
    onUpdate(0);
}

void RunGhost::onUpdate(float) {
    if (!ghost_ || path.empty()) return;
    const DragRace* r = race_.get();
    const float t = r && r->released ? r->clock - 6 : path.front().t;
    const GhostPoint p = at(path, t);
    ghost_->setPosition({p.x, p.y, p.z + kLaneShift});
    ghost_->setRotation(Quat{p.qx, p.qy, p.qz, p.qw});
}

}  // namespace fd
