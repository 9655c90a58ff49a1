// BikeControl: the ridden moped. One component with the moped's settings,
// its drive model, gearbox, clutch and nitro, the ride counters, crashes and
// the finish, and the engine sound. Its members are defined by concern in
// bike_setup.cpp, drive_model.cpp, gearbox.cpp, ride_events.cpp and
// engine_sound.cpp.
//
// Other components talk to it through its public fields and operations:
// the camera and controls write accelFwd, accelBack, shift, NeutralGear and
// nos and call ShiftUp, ShiftDown, paastaakytkimen, loysaanyt, activatenos;
// the rider's fall sets crash; the race reads speed, motorRPM, the wheelie
// and drift counters and writes alko, startrpm and accelBack.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "ride/bike_setting.hpp"

namespace fd {

class RigidBody;
struct WheelHit;

// One row of the gear figure table: what the gear in use does to the ride
// figures. D is the divisor of the speed limit; for the whole divisors 2, 3
// and 4 the division drops the remainder.
struct GearFigures {
    int power = 0;        // P: bikePower = shiftPower = acc - P
    float divisor = 1;    // D: LimitForwardSpeed = speedarvo / D
    float wheelie = 1;    // K: keulintavaihekerroin
    int wheelieOffset = 0;  // W: wheeliearvo = wheeliearvoalkup + W
    int gripBonus = 0;      // G: grip = gripalkup + G
};
// The row for n gear ratios (reverse included) in gear g; nullptr where the
// table has none (reverse, or n outside 4..7): then nothing changes.
const GearFigures* gearFigures(int n, int g);
// The speed limit of a row: speedarvo / D, whole-number division for D = 2, 3, 4.
float gearSpeedLimit(int speedarvo, float divisor);
// The warm-up grade of the tyre at the finish: 1 above 3000, 2 above 2000,
// 1 above 1000, else 0.
int tyreGrade(float tyretemperature);
// The engine pitch of moped `mopo` at `motorRPM`.
float enginePitch(int mopo, float motorRPM, float idleRPM, float shiftUpRPM);

class BikeControl : public Component {
public:
    // ---- settings records ----
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    BikeSetting bikeSetting;
    int wheeliearvoalkup = 50;  // the template's base wheelie figure

    // ---- ride figures ----
    int speedarvo = 60;
    int alkupspeedarvo = 1;
    int acc = 50;
    int wheeliearvo = 50;
    float grip = 100;
    float gripalkup = 100;
    float dura = 100;
    int alkupdura = 100;
    float keulintavaihekerroin = 1;
    int maxspeed = 10;
    int nospotku = 1;
    float nosmaara = 100;
    int sliderison = 0;

    // ---- gearbox and engine ----
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0;
    float wantedRPM = 0;
    float curTorque = 100;
    float powerShift = 100;
    float shiftDelay = 0;
    float shiftTime = 0;
    float Pitch = 0;
    float PitchDelay = 0;
    std::array<float, 22> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                          1.0f, 0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                          0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
    float efficiencyTableStep = 250;
    float startrpm = 0;  // the engine speed when the moped first moved (written by the race)

    // ---- controls ----
    float accelFwd = 0;
    float accelBack = 0;
    float accel = 0;
    float steer = 0;
    float steer2 = 0;
    float steerAmount = 0;
    float nos = 0;
    bool brake = false;
    bool brake2 = false;
    bool shift = false;
    bool shift2 = false;

    // ---- drive state ----
    float speed = 0;
    float Wheelie = 0;
    bool shifting = false;
    bool shifmotor = false;
    bool Backward = false;
    bool crash = false;
    bool grounded = true;
    float slip = 0;
    float MotorRotation = 0;
    float flipRotate = 0;
    float w_rotate = 0;
    float kaasulaskuri3 = 1;
    float nollalaskuri = 0;
    float kallistusarvo = 0;
    int kaantaa = 0;
    int suttaa = 0;
    int suttas = 0;
    int luistaa = 0;
    float suttauslaskuri = 0;
    float suttauslaskuri2 = 0;
    float tyretemperature = 0;
    int onflyy = 0;
    int created = 0;
    std::array<Object*, 4> Particle{};  // the wheels' dust objects, made on first ground contact

    // ---- ride flags ----
    int alko = 0;
    int ready = 0;
    int olipaussil = 0;
    float paussitimer = 0;
    float wheelieoli = 0;
    int ismultiplayer = 0;
    int maa = 0;
    int mopo = 0;

    // ---- counters and records ----
    float mytime = 0;
    int eturengasoliylhaal = 0;
    float totalwheelies = 0;
    float totaldrifting = 0;
    float myrecord = 0;
    float myrecord2 = 0;
    float mydailyrecord = 0;
    float omaaika = 0;
    int fastestspeed = 0;
    int coins = 0;
    int howmanytrick = 0;
    int roundexp = 0;  // shown by the fall's menu; the ride never raises it
    // What the finish hands to the race on "gamelogic" (its myspeed and
    // tyrepoints).
    float myspeed = 0;
    int tyrepoints = 0;

    // ---- part state ----
    int osakaytossa0 = 0, osakaytossa1 = 0, osakaytossa2 = 0, osakaytossa3 = 0, osakaytossa4 = 0;
    int osakaytossa5 = 0, osakaytossa6 = 0, osakaytossa7 = 0, osakaytossa8 = 0, osakaytossa9 = 0;
    int osankunto0 = 100, osankunto1 = 100, osankunto2 = 100, osankunto3 = 100;
    int osankunto4 = 100, osankunto5 = 100, osankunto6 = 100;

    // ---- scene links (found by name at ride start) ----
    Object* cameraa = nullptr;         // "Main Camera"
    Object* currentwheelie = nullptr;  // "current wheelie"
    Object* bikespawn = nullptr;       // "bikespawn"
    Object* sound5 = nullptr;          // "sound5"
    Object* tachometer = nullptr;      // "Tachometer"
    Object* nosmaaralaskuri = nullptr; // "Fill Image"
    Object* tyretext = nullptr;        // "tyretext"
    Object* tyreslider = nullptr;      // "tyreslider"
    Object* landingtext = nullptr;
    Object* playerr = nullptr;         // "Player"
    Object* spawnplace = nullptr;      // "spawnplace"

    // The two wheel records (0 front, 1 rear), built when the component is created.
    std::vector<WheelComponent> wheels;
    RigidBody* rigidbody() const { return rigid_; }

    // ---- operations ----
    void laskearvoo();
    WheelComponent SetWheelComponent(Object* wheel, Object* axle, bool drive, float maxSteer, float pos_y);
    // The gear figure table for currentGear as it stands.
    void applyGearFigures();
    void ShiftUp();
    void ShiftDown();
    void clutchPress();     // NeutralGear = true, shift = false
    void clutchRelease();   // paastaakytkimen, then NeutralGear = false
    void paastaakytkimen();
    void loysaanyt();
    void activatenos();
    void cleartext();
    // The timed sequence started at ride start, one second later.
    void yksisekunti();
    // The crash wear of parts 0, 4 and 5.
    void crashwear();
    // The engine sound blend and pitch (end of the physics step).
    void EngineSound();

    // ---- runtime hooks ----
    void onCreated() override;
    void onStart() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    void onContact(const Contact& c) override;
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    // bike_setup.cpp
    void rideStart();
    // drive_model.cpp
    void frameSteer(float dt);
    void frameWheelie(float dt);
    void stepWheelieBuildUp();
    void stepSteering(float tilt);
    void stepEngineStrain();
    void stepDrivePush();
    void stepThrottle(float tilt);
    void stepWheel(WheelComponent& w, size_t index, float& rpmSum, int& rpmCount);
    void stepWheelGround(WheelComponent& w, size_t index, const WheelHit& hit);
    void stepEngineSpeed(float rpmSum, int rpmCount);
    void stepMotorTorque();
    float tiltInput() const;
    float gearRatio() const;  // gears[currentGear], 0 outside the array
    // gearbox.cpp
    void stepNitro();
    // ride_events.cpp
    void frameSpeedRecords();
    void stepWheelieDistance();
    void stepWheelieCrash();
    void stepEngineFailure();
    void driftEnd();
    void driftAdvance();
    void crashCollision(Object& other);
    void finish();
    void setCurrentWheelieText(const std::string& text);
    void hideScoreFrame();
    void riderFalls();  // kaatuunytt of the rider on "Player"

    RigidBody* rigid_ = nullptr;
    Quat steerStartRot_{};
};

}  // namespace fd
