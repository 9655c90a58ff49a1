/*
 * Capsule-shaped collider whose setters refuse bad values with a log line, keep the old ones and
 * otherwise flag a rebuild through changed().
 */
#include <cmath>

#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

// An axis outside 0 to 2 becomes 1 here, so 5 gives 1, while setAxis refuses it.
CapsuleCollider::CapsuleCollider(float radius, float height, int axis, const Vec3& center)
    : radius_(radius), height_(height), axis_(axis >= 0 && axis <= 2 ? axis : 1) {
    if (center.finite()) setCenterQuiet(center);
}

void CapsuleCollider::setRadius(float r) {
    // Comparisons with NaN are false, so the negated form refuses NaN too; zero passes.
    if (!(r >= 0) || !std::isfinite(r)) {
        physicsLog(object(), "refused capsule radius");
        return;
    }
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    if (!(h >= 0) || !std::isfinite(h)) {
        physicsLog(object(), "refused capsule height");
        return;
    }
    height_ = h;
    changed();
}

void CapsuleCollider::setAxis(int a) {
    if (a < 0 || a > 2) {
        physicsLog(object(), "refused capsule axis " + std::to_string(a));
        return;
    }
    axis_ = a;
    changed();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.axis = axis_;
    return s;
}

}  // namespace fd
