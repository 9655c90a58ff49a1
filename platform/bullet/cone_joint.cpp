/*
 * Stores a cone joint's swing and twist limits in degrees, refusing both if either is bad, then
 * calls remake().
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

void ConeJoint::setLimits(float swingDeg, float twistDeg) {
    if (!(swingDeg >= 0) || !(twistDeg >= 0) || !std::isfinite(swingDeg) || !std::isfinite(twistDeg)) {
        physicsLog(object(), "refused cone joint limits");
        return;
    }
    swing_ = swingDeg;
    twist_ = twistDeg;
    remake();
}

}  // namespace fd
