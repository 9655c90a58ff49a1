// The state of the ridden moped's rules: a plain record that BikeControl
// keeps and every other component reads through BikeControl::state().
// Nothing but BikeControl writes it; the controls, the rider and the race
// reach it through BikeControl's verbs.
//
// Besides the rules' own figures it carries what the moped's views (its
// sounds, effects and HUD readouts) need to show a step exactly as it went:
// counters of the events they answer (BikeEvents) and the record of the last
// physics step (StepRecord).
#pragma once
#include <array>
#include <vector>

#include "platform/physics.hpp"

namespace fd {

// The part slot of the nitro ("partinuse3": its level, 0 none).
inline constexpr int kNitroSlot = 3;

// What the moped hands the race when it crosses the finish line.
struct FinishRecord {
    float speed = 0;    // at the line, km/h
    int tyreGrade = 0;  // the warm-up grade of the tyre, 0..2 (tyreGrade)
    // The online race: the race time as the race clock showed it with two
    // decimals, seconds.
    float ownTime = 0;
};

// The engine speed band a step started in: above 3000 the clutch launch
// lifts the front wheel, above 5000 it spins the tyre and the engine strains.
enum class RevBand { Low, Launch, Over };

// What changed the wheelie and drift prompt during a step, in order.
enum class PromptChange {
    Clear,         // the drift ended
    Wheelie,       // the front wheel is up: `metres` of this wheelie
    WheelieDown,   // the front wheel is down again
    Drifting,      // a wheel drifted on: `metres` of this drift
    MotorFailure,  // the worn engine failed (every step it stays failed)
};
struct PromptEvent {
    PromptChange change;
    float metres = 0;
};

// One wheel in the last physics step, as its dust, sound and skid marks
// need it. Wheels without a wheel contact are not stepped (`stepped` false).
struct WheelStep {
    bool stepped = false;
    bool onGround = false;   // met the ground (the front only with no wheelie)
    bool spinning = false;   // the wheelspin flag as the wheel left it
    bool drifting = false;   // the spin went on over this wheel
    bool firstContact = false;  // the wheel met the ground for the first time this ride
    Vec3 wheelAt{};          // then: the visual wheel where it met the ground
    WheelHit hit;            // where it met the ground
};

// The last physics step of the drive model, for the views that show it.
struct StepRecord {
    RevBand revBand = RevBand::Low;  // the engine speed the step started with
    bool nitroBurned = false;        // the charge burned this step
    bool nitroBurntOut = false;      // and ran out
    bool engineFailing = false;      // the worn engine failed this step
    std::array<WheelStep, 2> wheels{};
    std::vector<PromptEvent> prompts;
};

// Counters of what happened, for views that answer each time it happens.
struct BikeEvents {
    unsigned steps = 0;            // physics steps of the drive model (StepRecord is the last)
    unsigned gearChanges = 0;      // the gearbox changed gear (the gear click)
    unsigned contacts = 0;         // the body touched something (the crash thump)
    unsigned clutchReleases = 0;   // the clutch was let out (the tachometer goes white)
    unsigned scoreFrameHides = 0;  // a crash ended the ride: the score frame leaves the screen
    unsigned finishes = 0;         // the finish line was crossed (finishRecord)
};

struct BikeState {
    // ---- ride figures (loaded from the garage's figures, then per gear) ----
    int wheelieBase = 50;  // the template's base wheelie figure
    int speedFigure = 60;
    int loadedSpeedFigure = 1;
    int accelerationFigure = 50;
    int wheelieFigure = 50;
    float grip = 100;
    float baseGrip = 100;
    float durability = 100;
    int loadedDurability = 100;
    float gearWheelieFactor = 1;  // how fast the engine revs in gear
    int topSpeed = 10;            // the best speed of the rides so far
    int nitroLevel = 1;           // the nitro part fitted, 0 none, 1..4
    float nitroTank = 100;        // percent of the charge left
    int throttleSlider = 0;       // 1: the slider throttle

    // ---- gearbox and engine ----
    int currentGear = 0;
    bool neutral = true;  // the clutch held or in neutral
    float motorRPM = 0;
    float wantedRPM = 0;
    float torque = 100;      // the drive torque factor of the step
    float shiftDelay = 0;    // scene time before which no gear change is taken
    float shiftTime = 0;     // the half second after a gear change, counted down while live

    // ---- controls ----
    float throttle = 0;     // 0..1
    float brakePedal = 0;   // -1 while the brake is held
    float accel = 0;        // the pedal the drive model uses: throttle, or the brake's -1
    float steer = 0;        // from the tilt
    float steerSmoothed = 0;
    float steerAmount = 0;  // kept for the controls; the drive model does not read it
    float nitro = 0;        // 1 while the charge burns
    bool brake = false;     // both pedals: the burnout
    bool handBrake = false; // kept for the controls; the drive model does not read it
    bool lift = false;      // the front wheel is wanted up
    bool secondShift = false;  // kept for the controls; the drive model does not read it

    // ---- drive state ----
    float speed = 0;  // km/h
    float wheelie = 0;  // the front wheel's angle, degrees
    bool lifting = false;   // the front wheel is held up
    bool reversing = false;
    bool crashed = false;   // the rider's fall knocked the moped over (until the rider settles it)
    bool grounded = true;
    float slip = 0;
    float lean = 0;           // the visual body's lean, degrees
    float flipRoll = 0;       // 180 when the body is upside down
    float heldWheelRotation = 0;
    float throttleBuildUp = 1;  // how fast the held throttle raises the wheelie
    float wheelieHold = 0;      // divides the wheelie's fall while the throttle holds it
    float tilt = 0;
    int turnMode = 0;
    int spinning = 0;         // 1 while the rear tyre spins (wheelspin and drift)
    float driftSteps = 0;     // wheel steps of the drift so far
    float driftDistance = 0;  // metres of the drift so far
    float tyreTemperature = 0;
    int engineFailed = 0;     // 1 once the worn engine failed this ride

    // ---- ride flags ----
    int started = 0;       // the ride has started: the moped may move off
    int ready = 0;         // crashes and the finish count (one second in until a crash or the finish)
    int pauseGrace = 0;    // 1 for 200 steps after a pause
    float pauseGraceSteps = 0;
    float wheelieAtPause = 0;
    // The body's motion when the pause held it, given back when the ride
    // goes on: a pause must not stop the moped in the middle of a race.
    Vec3 velocityAtPause{};
    Vec3 spinAtPause{};
    int online = 0;        // the online race
    int worldCode = 0;     // read at the ride start
    int mopedNumber = 0;

    // ---- counters and records ----
    float wheelieDistance = 0;  // metres of the wheelie going on
    int frontWheelUp = 0;
    float totalWheelies = 0;
    float totalDrifting = 0;
    float longestWheelie = 0;
    float secondWheelieRecord = 0;
    float dailyWheelieRecord = 0;
    int fastestWheelie = 0;  // the best speed with the front wheel up
    int coins = 0;
    int roundExp = 0;  // shown by the fall's menu; the ride never raises it

    // ---- part state ----
    std::array<int, 10> partStage{};  // read in the online race
    std::array<int, 7> partCondition{100, 100, 100, 100, 100, 100, 100};

    FinishRecord finish;
    BikeEvents events;
    StepRecord lastStep;
};

}  // namespace fd
