// BikeControl: the rules of the ridden moped. Its drive model, gearbox,
// clutch and nitro, the ride counters, crashes and the finish, defined by
// concern in bike_setup.cpp, drive_model.cpp, wheel_model.cpp, gearbox.cpp
// and ride_events.cpp. It keeps the rules' state (BikeState) and writes no
// sound, effect or HUD: the moped's views (ride/bike_views.hpp) read its
// state() every step and show it.
//
// Others reach it through its verbs only: the camera and the controls give
// the pedals, the clutch, the gears and the nitro; the rider's fall knocks
// it over; the race starts it, brakes it after the finish and hears its
// finish through RaceLink.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "ride/bike_setting.hpp"
#include "ride/bike_state.hpp"
#include "ride/gear_figures.hpp"
#include "ride/kept_angle.hpp"

namespace fd {

class RigidBody;

// The warm-up grade of the tyre at the finish: 1 above 3000, 2 above 2000,
// 1 above 1000, else 0.
int tyreGrade(float tyreTemperature);
// The half second after a gear change, one live physics step later: a
// tenth less, down to 0.
float shiftTimeAfterStep(float shiftTime);

// The ridden moped's rules, on the moped's root ("mopo" + n, named "mopo" in
// the ride).
class BikeControl : public Component, private BikeState {
public:
    // The template's settings, before the moped is created.
    void configure(const BikeDefinition& definition);

    // ---- what the others read ----
    const BikeState& state() const { return *this; }
    const BikeSetting& setting() const { return setting_; }
    const BikeWheels& wheelSet() const { return wheels_; }
    const std::vector<WheelComponent>& wheels() const { return wheelRecords_; }
    RigidBody* rigidbody() const { return rigid_; }

    // ---- the controls ----
    void setThrottle(float amount);  // 0..1
    void setBrakePedal(float amount);  // -1 while held, 0 released
    void setLift(bool on);
    void setSteerAmount(float amount);
    void setHandBrake(bool on);
    void setSecondShift(bool on);
    void setThrottleSlider(int slider);  // 1: the slider throttle
    void ShiftUp();
    void ShiftDown();
    void clutchPress();     // neutral, the front wheel no longer wanted up
    void clutchRelease();   // paastaakytkimen, then in gear
    void paastaakytkimen();
    void loysaanyt();
    void activatenos();
    // The nitro button: fires the charge unless it burns already.
    bool fireNitro(float amount);

    // ---- the rider ----
    void fall();        // the rider's fall knocks the moped over
    void settleFall();  // the rider has dealt with the fall
    void endRide();     // nothing counts any more (the fall)
    // The back key: the ride stops counting and the throttle closes; the
    // wheelie and the body's motion are kept for the grace after the pause.
    void pause();
    // Continuing after a pause: the ride counts again, the wheelie kept at
    // the pause is back (the grace after the pause still runs) and so is the
    // body's motion, once the body moves again.
    void resume();

    // ---- the race ----
    // The green light: the moped may move off, its body let go.
    void startRace();
    // After the finish the brake stays on.
    void holdBrake();
    const FinishRecord& finishRecord() const { return finish; }

    // ---- operations by name ----
    // The ride figures the garage stored, then the gear table; arms the race.
    void laskearvoo();
    // The timed sequence started at ride start, one second later.
    void yksisekunti();
    // The landing text it clears is not part of this ride; the operation
    // stays for the timed sequence that names it.
    void cleartext() {}

    // ---- runtime hooks ----
    void onCreated() override;
    void onStart() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    void onContact(const Contact& c) override;
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    friend struct BikeControlTestAccess;  // tests/ride/bike_test_access.hpp

    // bike_setup.cpp
    WheelComponent SetWheelComponent(Object* wheel, Object* axle, bool drive, float maxSteer, float pos_y);
    // The gear figure table for the current gear.
    void applyGearFigures();
    void rideStart();
    void onlineRideStart();
    // drive_model.cpp
    void frameSteer(float dt);
    void frameWheelie(float dt);
    void stepPauseGrace();
    void stepWheelieBuildUp();
    void stepSteering(float tilt);
    void stepEngineStrain();
    void stepDrivePush();
    void stepCentreOfMass();
    void stepThrottle(float tilt);
    void stepEngineSpeed(float rpmSum, int rpmCount);
    void stepTyreWarmUp();
    void revOnClutch();
    void stepMotorTorque();
    float tiltInput() const;
    float gearRatio() const;  // gears[currentGear], 0 outside the array
    // wheel_model.cpp
    void stepWheels();
    void stepWheel(WheelComponent& w, size_t index, float& rpmSum, int& rpmCount);
    float wheelEngineSample(const WheelContact& c) const;
    void stepWheelColliders(WheelComponent& w);
    void stepWheelBrakes(WheelComponent& w, bool rear);
    void recoverSlip();
    void stepRearFriction(WheelContact& c);
    void stepWheelSpin(WheelComponent& w, bool rear);
    void stepWheelGround(WheelComponent& w, size_t index, const WheelHit& hit);
    void stepWheelSpinEnd(bool rear);
    void stepWheelAir(WheelComponent& w);
    void placeAxle(WheelComponent& w, const WheelHit& hit);
    // gearbox.cpp
    void stepNitro();
    // ride_events.cpp
    // The crash wear of parts 0, 4 and 5.
    void crashwear();
    void frameSpeedRecords();
    void stepWheelieDistance();
    void stepWheelieCrash();
    void stepEngineFailure();
    // Off the ground: counts the steps no wheel touches it, and ends the
    // ride as a crash once the moped has fallen far below where it started.
    void stepOffTheWorld();
    void driftEnd();
    void driftAdvance();
    void finishRide();
    void prompt(PromptChange change, float metres = 0);
    void riderFalls();  // kaatuunytt of the rider on "Player"

    BikeWheels wheels_;
    BikeSetting setting_;
    std::vector<WheelComponent> wheelRecords_;
    RigidBody* rigid_ = nullptr;
    Quat steerStartRot_{};
    KeptTurn steerTurn_;  // the steering turned to the front wheel's angle
    KeptTurn bodyTurn_;   // the visual body's wheelie and lean
    KeptRoll bodyRoll_;   // the body's roll as last read
    Object* tiltSource_ = nullptr;  // "Main Camera" with the tilt
    Object* assembly_ = nullptr;    // "bikespawn": the explosion of a failed engine
    Object* rider_ = nullptr;       // "Player", linked one second in
    std::array<bool, 2> metGround_{};  // each wheel has met the ground this ride
    int stepsOffGround_ = 0;           // physics steps since a wheel last touched
    float startHeight_ = 0;            // the moped's height when the ride started
    bool leftWorld_ = false;
};

}  // namespace fd
