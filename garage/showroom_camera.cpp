// The showroom camera: the glide along the shop's and the storage's row,
// and the touch orbit and zoom around the pivot.
#include <cmath>

#include "engine/controls.hpp"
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

void Showroom::onUpdate(float) {
    const Controls& c = runtime().controls();
    const std::vector<const Pointer*> touches = c.freePointers();
    if (touches.size() == 1) {
        const Pointer& t = *touches[0];
        if (t.phase == PointerPhase::Began) touchBegan(t.position);
        else if (t.phase == PointerPhase::Moved) touchMoved(t.position, c.screenHeight());
    } else if (touches.size() == 2) {
        const Pointer& a = *touches[0];
        const Pointer& b = *touches[1];
        const auto distance = [](Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
        const Vec2 aBefore{a.position.x - a.delta.x, a.position.y - a.delta.y};
        const Vec2 bBefore{b.position.x - b.delta.x, b.position.y - b.delta.y};
        const float change = distance(aBefore, bBefore) - distance(a.position, b.position);
        if (change != 0) pinch(change);
    }
    if (c.wheel() != 0 && wheelZooms) pinch(-c.wheel() * kWheelPinchPixels);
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
