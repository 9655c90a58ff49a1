#include "modes/town_spinners.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "modes/town_ragdoll.hpp"

namespace fd {

namespace {
void turnLocal(Object& o, const Vec3& deg) { o.setLocalRotation(o.localRotation() * Quat::euler(deg)); }
constexpr float kFlareSteps = 20;
}  // namespace

void Spinner::onUpdate(float) { turnLocal(object(), {0, 0, 1}); }

void WheelSpinner::onUpdate(float) {
    for (size_t i : {0, 1, 2})
        if (Object* c = object().child(i)) turnLocal(*c, {10, 0, 10});
}

void StepSpinner::onPhysicsStep() { turnLocal(object(), {0, 1, 0}); }

// The flare's mesh is hidden by shrinking it to nothing: switching the
// renderer off and on would change the scene's structure 5 times a second.
void Flare::show() {
    if (paalla == 1) object().setLocalScale(shownScale_);
    else object().setLocalScale({0, 0, 0});
}

void Flare::onCreated() {
    shownScale_ = object().localScale();
    show();
}

void Flare::onPhysicsStep() {
    mytime += 1;
    if (mytime <= kFlareSteps) return;
    paalla = paalla == 1 ? 0 : 1;
    mytime = 0;
    show();
}

void Remover::onPhysicsStep() {
    if (town::lifeOver(mytime)) scene().remove(&object());
}

}  // namespace fd
