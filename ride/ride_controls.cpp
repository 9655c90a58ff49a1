/*
 * Runs ride controls by name on the scene's BikeCamera. One table pairs each name with a press and
 * an optional release, and pressRideControl and releaseRideControl look the name up there.
 * RideControls polls the input each frame and calls the same two functions, keeping a flag per
 * held control to know whether its press reached a moped.
 */
#include "ride/ride_controls.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "ride/bike_camera.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

// Panels are hidden by moving them to x = 9990, 9999 or 99990.
constexpr float kOffScreen = 9000;

const RideControlAction* find(std::string_view control) {
    for (const auto& a : rideControlActions())
        if (control == a.control) return &a;
    return nullptr;
}

// The BikeCamera on "Main Camera", whether it runs or not.
BikeCamera* cameraOn(Scene& scene) {
    Object* cam = scene.find(names::kMainCamera);
    return cam ? cam->get<BikeCamera>() : nullptr;
}

}  // namespace

const std::vector<RideControlAction>& rideControlActions() {
    // Built on the first call and not changed afterwards, so pointers from find() stay valid and
    // index i means the same control in delivered_.
    static const std::vector<RideControlAction> actions{
        {"throttle", [](BikeCamera& c) { c.BikeAccelForward(1); }, [](BikeCamera& c) { c.BikeAccelForward(0); }},
        {"brake", [](BikeCamera& c) { c.BikeAccelBack(-1); }, [](BikeCamera& c) { c.BikeAccelBack(0); }},
        {"clutch", [](BikeCamera& c) { c.clutchii(); }, [](BikeCamera& c) { c.clutchii2(); }},
        {"up", [](BikeCamera& c) { c.shiftup(); }, nullptr},
        {"down", [](BikeCamera& c) { c.shiftdown(); }, nullptr},
        {"nitro", [](BikeCamera& c) { c.nitro(1); }, nullptr},
        {"camera", [](BikeCamera& c) { c.CameraSwitch(); }, nullptr},
        {"reset", [](BikeCamera& c) { c.RestBike(); }, nullptr},
    };
    return actions;
}

BikeCamera* rideCamera(Scene& scene) {
    BikeCamera* c = cameraOn(scene);
    return c && c->live() ? c : nullptr;
}

bool nitroAvailable(Scene& scene) {
    Object* button = scene.find(names::kNitroButton);
    if (!button) return false;
    // Either position can put the button off screen: a world x of 9999 fails even when the local x
    // is small.
    const Vec3 p = button->position(), l = button->localPosition();
    return std::fabs(p.x) < kOffScreen && std::fabs(l.x) < kOffScreen;
}

bool pressRideControl(Scene& scene, std::string_view control) {
    const RideControlAction* a = find(control);
    BikeCamera* cam = rideCamera(scene);
    if (!a || !cam) return false;
    // Tested here rather than in the table's press function, so keys and HUD buttons meet the same
    // rule.
    if (control == "nitro" && !nitroAvailable(scene)) return false;
    a->press(*cam);
    return true;
}

bool releaseRideControl(Scene& scene, std::string_view control) {
    const RideControlAction* a = find(control);
    BikeCamera* cam = rideCamera(scene);
    if (!a || !a->release || !cam) return false;
    a->release(*cam);
    return true;
}

BikeCamera* RideControls::liveCamera() {
    const unsigned long long version = scene().structureVersion();
    // The starting value ~0 forces a search on first use. A null result is kept too, until the
    // structure version moves.
    if (version != cameraFoundAt_) {
        camera_ = cameraOn(scene());
        cameraFoundAt_ = version;
    }
    return camera_ && camera_->live() ? camera_ : nullptr;
}

void RideControls::onUpdate(float) {
    Controls& ctl = runtime().controls();
    BikeCamera* cam = liveCamera();
    const bool linked = cam && cam->bike;
    const std::vector<RideControlAction>& actions = rideControlActions();
    if (delivered_.size() != actions.size()) delivered_.resize(actions.size(), false);
    for (size_t i = 0; i < actions.size(); ++i) {
        const RideControlAction& a = actions[i];
        const std::string_view name = a.control;
        if (a.release) {
            // vector<bool> packs its flags, so this proxy, not a bool&, is what writes back into
            // delivered_.
            std::vector<bool>::reference done = delivered_[i];
            if (ctl.held(name)) {
                if (!done) {
                    pressRideControl(scene(), name);
                    // Without a linked moped the flag stays false, and the press runs again next
                    // frame while the control is held.
                    done = linked;
                }
            } else if (ctl.releasedThisFrame(name)) {
                // Pressed and let go within one frame: the press still counts.
                if (ctl.pressedThisFrame(name)) pressRideControl(scene(), name);
                // Sent even if no press was delivered; clearing the flag below makes the next hold
                // press again.
                releaseRideControl(scene(), name);
                done = false;
            }
        } else if (ctl.pressedThisFrame(name)) {
            pressRideControl(scene(), name);
        }
    }
}

}  // namespace fd
