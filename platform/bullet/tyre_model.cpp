// The tyre's friction curve (docs/tyre_model.md).
#include <algorithm>
#include <cmath>

#include "platform/physics.hpp"

namespace fd {

float frictionCurveValue(const FrictionCurve& c, float slip) {
    const float s = std::fabs(slip);
    const float es = std::max(c.extremumSlip, 1e-4f);
    const float as = std::max(c.asymptoteSlip, es);
    float v;
    if (s <= es) {
        // Rises steeply from zero and levels off at the extremum.
        float t = s / es;
        v = c.extremumValue * (2 * t - t * t);
    } else if (s < as) {
        // Eases from the extremum to the asymptote.
        float t = (s - es) / (as - es);
        v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t * t * (3 - 2 * t);
    } else {
        v = c.asymptoteValue;
    }
    return v * c.stiffness;
}

}  // namespace fd
