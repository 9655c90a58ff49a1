// BikeCamera: linking to the moped and the rider, and the operations the
// on-screen controls call. The views and the HUD are in bike_camera_view.cpp.
#include "ride/bike_camera.hpp"

#include <algorithm>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {
// A camera mode read from the store or stepped past the last one falls
// back to the chase view; any other value would leave the camera frozen.
int validMode(int m) { return m >= 0 && m < BikeCamera::kModes ? m : 0; }
}  // namespace

// Returns null for an index past the list, which is empty until the viewpoints are linked; a slot
// can also hold null, so callers check the result.
Object* BikeCamera::viewpoint(size_t i) const { return i < cameraSwitchView.size() ? cameraSwitchView[i] : nullptr; }

void BikeCamera::onStart() {
    // The online race links the camera itself when its moped starts.
    if (scene().index() == scenes::kOnlineRace) return;
    // The call goes through invoke by name, so this string must match the entry in its table.
    object().invokeLater("kamerastart", 1.0f);
}

// Children 3, 4 and 5 of the rig become viewpoints 0, 1 and 2. Without a rig it returns early:
// `ready` stays unset and the saved view is not loaded.
void BikeCamera::kamerastart() {
    rider = scene().find(names::kRider);
    Object* rig = scene().find(names::kViewpointRig);
    if (!rig) return;
    cameraSwitchView = {rig->child(3), rig->child(4), rig->child(5)};
    ready = 1;
    mode = validMode(keys::cameraView.get(runtime().store()));
    // The restored view needs the same preparation CameraSwitch gives it: view 4 has its viewpoint
    // moved, view 2 hides the rider. The viewpoints must be linked before this.
    if (mode == 4) moveViewpoint2();
    if (mode == 2) showRider(false);
}

// Takes the viewpoints and the rider from the moped's own settings instead of searching the scene.
// A moped without a BikeControl still becomes the target, but the old viewpoints and rider are
// kept.
void BikeCamera::newtarget() {
    Object* mopo = scene().find(names::kPlayerMoped);
    if (!mopo) return;
    target = mopo;
    relink();
    if (!bike) return;
    cameraSwitchView = bike->setting().cameraSwitchView;
    rider = bike->setting().bikerMan;
}

// The settings supply the viewpoints first; a rig found directly under either of the target's
// first two children then replaces them, the last match winning.
void BikeCamera::findonline() {
    if (!target) return;
    relink();
    if (bike) cameraSwitchView = bike->setting().cameraSwitchView;
    for (size_t i = 0; i < 2; ++i) {
        Object* part = target->child(i);
        if (!part) continue;
        for (Object* c : part->children())
            if (c->name() == names::kViewpointRig) cameraSwitchView = {c->child(3), c->child(4), c->child(5)};
    }
}

// Sets both links to null when there is no target or it lacks the component, so no link to an
// earlier moped remains. onUpdate repeats this each frame.
void BikeCamera::relink() {
    bike = target ? target->get<BikeControl>() : nullptr;
    bikeBody = target ? target->get<RigidBody>() : nullptr;
}

// ---- controls --------------------------------------------------------------

void BikeCamera::BikeAccelForward(float amount) {
    if (bike) bike->setThrottle(std::clamp(amount, 0.0f, 1.0f));
}

void BikeCamera::BikeAccelForward22() {
    if (bike) bike->loysaanyt();
}

void BikeCamera::BikeAccelBack(float amount) {
    if (bike) bike->setBrakePedal(amount);
}

void BikeCamera::BikeShift(bool flag) {
    if (bike) bike->setLift(flag);
}

void BikeCamera::BikeSteer(float amount) {
    if (bike) bike->setSteerAmount(amount);
}

void BikeCamera::BikeHandBrake(bool flag) {
    if (bike) bike->setHandBrake(flag);
}

void BikeCamera::BikeShift2(bool flag) {
    if (bike) bike->setSecondShift(flag);
}

// A paused moped (its component switched off) takes no gear change.
void BikeCamera::shiftup() {
    if (bike && bike->enabled()) bike->ShiftUp();
}

void BikeCamera::shiftdown() {
    if (bike && bike->enabled()) bike->ShiftDown();
}

void BikeCamera::clutchii() {
    if (bike) bike->clutchPress();
}

void BikeCamera::clutchii2() {
    if (bike) bike->clutchRelease();
}

void BikeCamera::nitro(float amount) {
    // When fireNitro refuses, the button and the tunnel effect are left as they are.
    if (!bike || !bike->fireNitro(amount)) return;
    if (Object* button = scene().find(names::kNitroButton)) {
        if (Object* c = button->child(1)) c->show();
        if (Object* c = button->child(2)) c->show();
    }
    if (auto* tunnel = object().get<TunnelVision>()) tunnel->setEnabled(true);
}

void BikeCamera::RestBike() {
    // The cool-down is set below and runs down in onUpdate, so holding the control cannot pile up
    // the upward force.
    if (resetCooldown > 0 || !target || !bikeBody) return;
    bikeBody->addForce({0, kResetForce, 0}, ForceMode::Force);
    // Only the camera's yaw is used, which levels pitch and roll and leaves the moped facing where
    // the camera looks.
    target->setRotation(Quat::euler(0, object().euler().y, 0));
    resetCooldown = kResetCooldown;
}

void BikeCamera::CameraSwitch() {
    // Steps 0, 1, 2, 3, 4 and back to 0: from 4 the next value, 5, is not below kModes. A negative
    // mode also restarts at 0.
    mode = mode + 1 < kModes && mode >= 0 ? mode + 1 : 0;
    // Called on every switch, not just for view 2, so the rider reappears when the first-person
    // view is left.
    showRider(mode != 2);
    if (mode == 4) moveViewpoint2();
    keys::cameraView.set(runtime().store(), mode);
}

// Switches the renderers and leaves the objects active, so the skin and helmet can still be found
// by name when they are to be shown again.
void BikeCamera::showRider(bool on) {
    for (const char* name : {names::kRiderSkin, names::kRiderHelmet}) {
        Object* o = scene().find(name);
        if (!o) continue;
        std::vector<MeshRenderer*> renderers;
        o->getAllInChildren(renderers);
        for (MeshRenderer* r : renderers) r->setEnabled(on);
    }
}

// Sets a fixed local position rather than adding an offset, so repeated calls do not make the
// viewpoint drift.
void BikeCamera::moveViewpoint2() {
    if (Object* vp = viewpoint(2)) vp->setLocalPosition({-0.8f, 0.2f, -0.76f});
}

// The table holds the operations without a parameter; those taking an amount or a flag, such as
// nitro and BikeSteer, are called directly.
bool BikeCamera::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"newtarget", &BikeCamera::newtarget},
                              {"BikeAccelForward22", &BikeCamera::BikeAccelForward22},
                              {"shiftup", &BikeCamera::shiftup},
                              {"shiftdown", &BikeCamera::shiftdown},
                              {"clutchii", &BikeCamera::clutchii},
                              {"clutchii2", &BikeCamera::clutchii2},
                              {"RestBike", &BikeCamera::RestBike},
                              {"CameraSwitch", &BikeCamera::CameraSwitch},
                              {names::kFindOnline, &BikeCamera::findonline},
                              {"kamerastart", &BikeCamera::kamerastart}});
}

}  // namespace fd
