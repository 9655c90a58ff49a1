// The ghost of the best run of the race's distance: the see-through moped
// and rider of the time attack's ghost template, moved along the best run's
// path in the other lane at the race clock's time (waiting at the line until
// the green lamp). The opponent still races, as the rules have it, but out
// of sight: the strip looks empty but for the ghost.
#pragma once
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class DragRace;

struct GhostPoint {
    float t = 0;  // seconds from the green lamp
    float x = 0, y = 0, z = 0;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};

class RunGhost : public Component {
public:
    static constexpr const char* kObjectName = "runghost";
    static constexpr float kLaneShift = 4;  // from the player's lane to the other, along z
    std::vector<GhostPoint> path;

    static const char* distanceTag(int worldCode);  // "eighth", "quarter", "mile"
    static bool readPath(const std::string& file, std::vector<GhostPoint>& out);
    static bool writePath(const std::string& file, const std::vector<GhostPoint>& path, std::string& error);
    // Where the ghost is at race time t (the path's ends hold before and after it).
    static GhostPoint at(const std::vector<GhostPoint>& path, float t);

    void onStart() override;
    void onUpdate(float dt) override;

private:
    Object* ghost_ = nullptr;
    Handle<DragRace> race_;
};

}  // namespace fd
