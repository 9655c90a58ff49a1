/*
 * Keeps a sphere collider's radius, signals an accepted change through changed() and describes the
 * sphere as a ColliderShape.
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(radius) {
    if (center.finite()) setCenterQuiet(center);
}

void SphereCollider::setRadius(float r) {
    // Written as a negation to refuse NaN too; zero is allowed.
    if (!(r >= 0) || !std::isfinite(r)) {
        physicsLog(object(), "refused sphere radius");
        return;
    }
    if (r == radius_) return;
    radius_ = r;
    changed();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace fd
