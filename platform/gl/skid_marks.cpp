#include <algorithm>

#include "platform/render.hpp"

namespace fd {

void SkidMarks::addPoint(const Vec3& pos, const Vec3& normal, float intensity) {
    if (!presenting()) return;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    if (intensity <= 0) {
        end();
        return;
    }
    // Across the strip: perpendicular to the travel and to the ground normal.
    Vec3 n = normal.normalized();
    if (n.length() < 0.5f) n = {0, 1, 0};
    Vec3 lifted = pos + n * 0.02f;  // just above the ground, no z-fighting
    if (!hasLast_) {
        hasLast_ = true;
        lastPos_ = lifted;
        lastIntensity_ = intensity;
        lastLeft_ = lastRight_ = lifted;
        return;
    }
    Vec3 travel = lifted - lastPos_;
    if (travel.length() < minDistance) return;
    Vec3 side = cross(n, travel).normalized() * (width * 0.5f);
    Vec3 left = lifted - side, right = lifted + side;
    // A strip's first quad starts square on the first point.
    if (lastLeft_ == lastRight_) lastLeft_ = lastPos_ - side, lastRight_ = lastPos_ + side;
    Quad q{{lastLeft_, lastRight_, right, left}, {lastIntensity_, intensity}};
    if (quads_.size() < maxQuads) {
        quads_.push_back(q);
    } else if (maxQuads > 0) {
        quads_[next_] = q;
        next_ = (next_ + 1) % maxQuads;
    }
    lastPos_ = lifted, lastLeft_ = left, lastRight_ = right, lastIntensity_ = intensity;
    ++revision_;
}

void SkidMarks::clearMarks() {
    quads_.clear();
    next_ = 0;
    hasLast_ = false;
    ++revision_;
}

}  // namespace fd
