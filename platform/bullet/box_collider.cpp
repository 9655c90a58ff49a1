/*
 * Box-shaped collider: setSize checks and stores the size, changed() flags the rebuild, and
 * shape() describes the box.
 */
#include "engine/object.hpp"
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(size) {
    if (center.finite()) setCenterQuiet(center);
}

void BoxCollider::setSize(const Vec3& s) {
    if (!s.finite() || s.x < 0 || s.y < 0 || s.z < 0) {
        physicsLog(object(), "refused box size");
        return;
    }
    // Setting the same size again costs no rebuild.
    if (s == size_) return;
    size_ = s;
    changed();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace fd
