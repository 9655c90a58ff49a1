// BikeCamera: the ride camera on "Main Camera". It follows the moped in one
// of five views, relays the on-screen controls (and the keys, through
// RideControls) to the moped's BikeControl, and keeps the speed, gear and
// tachometer of the HUD up to date.
//
// Views (`mode`, kept under the save key "Switch"):
//   0 chase behind and above, shortened by the line-of-sight layers
//   1 from viewpoint 0, looking at the moped
//   2 first person from viewpoint 1 (the rider is hidden)
//   3 close chase
//   4 close side view: from viewpoint 2 read with the body level, stood off
//     behind it, tilted up with the wheelie
// Every view is then kept clear of the world (camera_clearance.hpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "ride/camera_clearance.hpp"
#include "ride/kept_angle.hpp"
#include "ride/kept_turn.hpp"

namespace fd {

class BikeControl;
class RigidBody;
class UiText;

// The ride camera, on "Main Camera".
class BikeCamera : public Component {
public:
    // The HUD pieces the camera writes every frame.
    struct BikeUIRecord {
        Object* tachometerNeedle = nullptr;  // turned about the screen axis
        Object* barShiftGUI = nullptr;
        UiText* speedText = nullptr;
        UiText* GearText = nullptr;
    };

    Object* target = nullptr;    // the moped followed
    Object* rider = nullptr;     // the rider figure ("Player")
    float smooth = 0.3f;         // smoothing time of the chase camera's turn, seconds
    float distance = 5;          // chase distance
    float height = 1;            // chase height above the moped
    float Angle = 20;            // chase camera pitch, degrees
    std::vector<Object*> cameraSwitchView;  // the three fixed viewpoints
    BikeUIRecord BikeUI;
    uint32_t lineOfSightMask = 0;  // layers that shorten the chase distance (none)
    float yVelocity = 0, xVelocity = 0;
    int mode = 0;              // camera mode 0..4
    int shownGear = 0;         // the gear shown
    float needle = -150;       // tachometer needle angle
    float resetCooldown = 0;   // cool-down of the reset action, seconds
    Vec3 direction{};          // the chase camera's backward direction
    BikeControl* bike = nullptr;  // the moped's rules, linked from `target`
    RigidBody* bikeBody = nullptr;
    int ready = 0;             // 1 once the viewpoints are found
    int miles = 0;             // 1 shows the speed in miles per hour
    // View 4 stands this far behind its viewpoint (along the moped's level
    // heading) and this much above it: on the viewpoint itself the rider
    // covered a third of the screen; from here moped and rider take about
    // a fifth of its width.
    float closeViewBack = 2.4f;
    float closeViewLift = 0.35f;
    // The point on the moped the views keep a clear line of sight to,
    // metres above the moped's origin (about the seat).
    float sightHeight = 0.8f;
    CameraClearance clearance;
    KeptTurn needleTurn;  // the tachometer needle turned to `needle`

    static constexpr int kModes = 5;
    static constexpr float kResetCooldown = 2;
    static constexpr float kResetForce = 500000;

    // ---- operations bound to the on-screen controls ----
    void newtarget();
    void BikeAccelForward(float amount);
    void BikeAccelForward22();
    void BikeAccelBack(float amount);
    void BikeShift(bool flag);
    void BikeSteer(float amount);
    void BikeHandBrake(bool flag);
    void BikeShift2(bool flag);
    void shiftup();
    void shiftdown();
    void clutchii();
    void clutchii2();
    void nitro(float amount);
    void RestBike();
    void CameraSwitch();
    void findonline();
    // The one-second link to the rider and the viewpoint rig.
    void kamerastart();

    // ---- the HUD rules, also used by the tests ----
    // Whole km/h (the fraction dropped), or miles per hour with no decimals
    // and nothing for 0.
    static std::string speedText(float speed, bool miles);
    // "N" with the clutch held or in neutral, "R" in gear 0, else the number.
    static std::string gearText(int gear, bool neutral);
    static Color gearColor(int gear, bool neutral);
    // clamp(rpm / 27 - 160, -180, 90).
    static float needleAngle(float motorRPM);

    void onStart() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;

private:
    void relink();
    void updateHud();
    void follow(float dt);
    void chaseYaw(float dt);
    void placeAt(Object& viewpoint, float dt);
    void placeCloseView(Object& viewpoint, float dt);
    void keepClear();
    void pitchViewpoint2();
    void showRider(bool on);
    void moveViewpoint2();
    Object* viewpoint(size_t i) const;

    KeptYaw camYaw_, targetYaw_;  // the chase camera's and the moped's headings as last read
};

}  // namespace fd
