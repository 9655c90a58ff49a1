// The showroom camera: the glide along the shop's and the storage's row,
// and the touch orbit and zoom around the pivot.
#include "engine/runtime.hpp"
#include "garage/showroom.hpp"
#include "garage/showroom_orbit.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd {

// Every physics step of a glide the pivot covers a tenth of the way left
// to the selected model; after 200 steps it stops where it is.
void Showroom::onPhysicsStep() {
    if (gliding != 1) return;
    glideSteps += 1;
    Object* pivot = find(names::kCameraPivot);
    Object* target = inStorage == 1 ? find(names::storageSpot(selectedSlot)) : shopModel(selectedShopPosition);
    if (!pivot || !target) {
        gliding = 0;
        glideSteps = 0;
        return;
    }
    const Vec3 p = pivot->position();
    pivot->setPosition({p.x + (target->position().x - p.x) * 0.1f, p.y, p.z});
    if (glideSteps > 200) {
        gliding = 0;
        glideSteps = 0;
    }
}

void Showroom::touchBegan(Vec2 point) {
    touchBegin_ = point;
    touchLatest_ = point;
}

void Showroom::touchMoved(Vec2 point, int windowHeight) {
    touchLatest_ = point;
    Object* pivot = find(names::kCameraPivot);
    if (!pivot) return;
    // The rules count screen points from the bottom edge.
    const auto up = [&](Vec2 v) { return Vec2{v.x, static_cast<float>(windowHeight) - v.y}; };
    const OrbitDrag drag{up(touchBegin_), up(touchLatest_)};
    pivot->setLocalEuler(orbitTurn(pivot->localEuler(), drag, windowHeight, rotationAllowed == 1));
}

void Showroom::pinch(float change) {
    Object* cam = find(names::kMainCamera);
    auto* c = cam ? cam->get<Camera>() : nullptr;
    if (!c) return;
    if (c->orthographic) c->orthographicSize = zoomOrthographicSize(c->orthographicSize, change, orthoZoomSpeed);
    else c->fieldOfView = zoomFieldOfView(c->fieldOfView, change, perspectiveZoomSpeed);
}

}  // namespace fd
