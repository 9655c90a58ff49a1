// RideControls: the virtual ride controls (keys, gamepad, the headless
// script) turned into the ride camera's operations, the very ones the
// on-screen controls call: the HUD's buttons go through pressRideControl and
// releaseRideControl too.
//
//   throttle  BikeAccelForward(1) while held, 0 on release
//   brake     BikeAccelBack(-1) while held, 0 on release
//   clutch    clutchii() on press, clutchii2() on release
//   up, down  shiftup(), shiftdown()
//   nitro     nitro(1), only while the nitro button is on screen
//   camera    CameraSwitch()
//   reset     RestBike()
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace fd {

class BikeCamera;
class Scene;

struct RideControlAction {
    std::string_view control;
    void (*press)(BikeCamera&);
    void (*release)(BikeCamera&);  // nullptr: nothing happens on release
};
const std::vector<RideControlAction>& rideControlActions();

// The ride camera of the scene (the BikeCamera on "Main Camera"), or nullptr.
BikeCamera* rideCamera(Scene& scene);
// Runs the press or release of a control on the ride camera. False when
// there is no camera, no such control or the control is not available.
bool pressRideControl(Scene& scene, std::string_view control);
bool releaseRideControl(Scene& scene, std::string_view control);
// The nitro can be fired while its button is on screen.
bool nitroAvailable(Scene& scene);

// The keys and the script's controls, on "Main Camera".
class RideControls : public Component {
public:
    void onUpdate(float dt) override;

private:
    // Held controls whose press reached a linked moped; a control held
    // before the moped exists is pressed again once it does.
    // One flag per control, in the order of rideControlActions().
    std::vector<bool> delivered_;
    // The BikeCamera on "Main Camera" as rideCamera() finds it (live or
    // not), kept while the scene's structure stays as it was: every change
    // that could give another answer (a name, an active flag, a component
    // added or removed) moves the structure version.
    BikeCamera* camera_ = nullptr;
    unsigned long long cameraFoundAt_ = ~0ull;
    BikeCamera* liveCamera();
};

}  // namespace fd
