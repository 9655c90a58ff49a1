/*
 * Stores a hinge's angle limits in degrees and calls remake(); reversed or non-finite limits are
 * refused, equal ones pass.
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

void HingeJoint::setLimits(float minDeg, float maxDeg) {
    if (!std::isfinite(minDeg) || !std::isfinite(maxDeg) || minDeg > maxDeg) {
        physicsLog(object(), "refused hinge limits");
        return;
    }
    useLimits_ = true;
    min_ = minDeg;
    max_ = maxDeg;
    remake();
}

}  // namespace fd
