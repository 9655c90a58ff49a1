/*
 * Moves scenery along closed paths and switches that movement by distance to the player's moped.
 * PathAnimation holds the distance travelled round the loop and derives position and heading from
 * it; AnimatedCar enables or disables that component from a repeating check. The moped is looked
 * up by a delayed call and looked up again when its handle is empty. ready2 gates both the check
 * and the turning of the wheels.
 */
#include "modes/animated_car.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "modes/traffic_cars.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"

namespace fd {

// The modulo joins the last point to the first, so the closing stretch counts towards the lap.
float PathAnimation::length() const {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i) sum += distance(points[i], points[(i + 1) % points.size()]);
    return sum;
}

void PathAnimation::setNormalizedTime(float t) {
    // Only the fraction of t is used: 1.25 gives 0.25 of a lap and -0.25 gives 0.75.
    travelled_ = (t - std::floor(t)) * length();
    place();
}

void PathAnimation::place() {
    if (points.size() < 2) return;
    float left = travelled_;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % points.size()];
        const float seg = distance(a, b);
        // On a square with sides of 10, 25 travelled uses up two sides and leaves 5, halfway along
        // the third. The last side takes whatever is left, so a rounding error cannot end the loop
        // without placing the object.
        if (left <= seg || i + 1 == points.size()) {
            const float f = seg > 0 ? std::min(left / seg, 1.0f) : 0;
            object().setLocalPosition(lerp(a, b, f));
            // Two equal points give no direction, so the object keeps its previous rotation there.
            if (seg > 0) object().setLocalRotation(Quat::lookRotation(b - a) * Quat::euler(0, -90, 0));
            return;
        }
        left -= seg;
    }
}

void PathAnimation::onUpdate(float dt) {
    if (points.size() < 2) {
        object().setLocalRotation(object().localRotation() * Quat::euler(0, 0, spinRate * speedScale * dt));
        return;
    }
    const float len = length();
    // fmod by a zero length would give NaN and spoil travelled_ for good.
    if (len <= 0) return;
    travelled_ = std::fmod(travelled_ + speed * speedScale * dt, len);
    place();
}

bool AnimatedCar::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"findmopo", &AnimatedCar::findmopo},
                              {"checkifgo", &AnimatedCar::checkifgo},
                              {"findparts2", &AnimatedCar::findparts2},
                              {"findparts2back", &AnimatedCar::backOn}});
}

void AnimatedCar::onCreated() {
    if (!animator) animator = object().get<PathAnimation>();
    if (animator) animator->setNormalizedTime(animationstartposition);
    object().invokeLater("findmopo", 0.7f);
    object().invokeRepeating("checkifgo", 2, 3);
}

void AnimatedCar::findmopo() {
    Object* m = scene().find(names::kPlayerMoped);
    mopo = m ? m->get<BikeControl>() : nullptr;
}

void AnimatedCar::checkifgo() {
    if (ready2 != 1 || !object().activeInHierarchy()) return;
    if (mopo) {
        distancee = distance(object().position(), mopo->object().position());
    } else {
        // Gone: look again shortly and go by the last distance meanwhile.
        object().invokeLater("findmopo", 0.7f);
    }
    // distancee starts at 0, so the car counts as near until the moped has been found and
    // measured.
    const bool near = distancee < kRange;
    if (animator && animator->enabled() != near) animator->setEnabled(near);
    isgoing = near ? 1 : 0;
}

void AnimatedCar::findparts2() {
    // While this is 0 checkifgo returns early, so the animator stays as it was; the wheels stop
    // until backOn.
    ready2 = 0;
    isgoing = 0;
    object().invokeLater("findparts2back", 1.7f);
}

void AnimatedCar::backOn() {
    findmopo();
    ready2 = 1;
}

void AnimatedCar::onPhysicsStep() {
    if (ready2 != 1) return;
    turnCarWheels(object(), traffic::kWheelTurn, 0);
}

void WindTurbine::onCreated() {
    // At the default spinRate of 90 this gives 18 degrees per second.
    if (auto* rotor = object().getInChildren<PathAnimation>()) rotor->speedScale = kSpeed;
}

}  // namespace fd
