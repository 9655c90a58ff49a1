// The settings records of a ridden moped: what each moped template gives
// its BikeControl (wheels, body links, gear ratios, ground surfaces) in one
// BikeDefinition, what it gives the moped's sound and effect views
// (BikeSounds, BikeParticles), and the two wheel records BikeControl builds
// when it is created.
#pragma once
#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "ride/kept_turn.hpp"

namespace fd {

class Object;
class WheelContact;
class AudioSource;
class ParticleEmitter;

// A ground surface the tyres know: dust colour, whether it raises dust and
// the sounds of rolling and braking on it. Clips are named as the audio
// platform names them.
struct HitGround {
    std::string tag = "street";
    bool grounded = false;
    std::string brakeSound;
    std::string groundSound;
    Color brakeColor{0.8f, 0.75f, 0.65f, 0.8f};
};

struct WheelSetting {
    float Radius = 0.3f;    // metres
    float Weight = 1000;    // wheel mass
    float Distance = 0.2f;  // suspension travel, metres
};

struct ConnectWheel {
    Object* wheelFront = nullptr;
    Object* wheelBack = nullptr;
    Object* AxleFront = nullptr;
    Object* AxleBack = nullptr;
};

struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

// The moped's own sources: the three engine loops (EngineSound), the crash
// thump and the gear click (MopedSounds) and the nitro hiss (NitroEffects).
struct BikeSounds {
    AudioSource* IdleEngine = nullptr;
    AudioSource* LowEngine = nullptr;
    AudioSource* HighEngine = nullptr;
    AudioSource* lowCrash = nullptr;
    AudioSource* nitro = nullptr;
    AudioSource* switchGear = nullptr;
};

struct BikeParticles {
    // Template of the wheel-dust object (WheelEffects); when no template has
    // this name the dust object gets a plain wheel-dust emitter.
    std::string brakeDustTemplate;
    ParticleEmitter* shiftParticle1 = nullptr;  // the exhaust puff; nothing in the ride drives it
    ParticleEmitter* shiftParticle2 = nullptr;  // the nitro flame (NitroEffects)
};

struct BikeSetting {
    bool showNormalGizmos = false;
    // The surfaces the wheels' dust and sounds know (WheelEffects reads them).
    std::vector<HitGround> hitGround;
    Object* bikerMan = nullptr;
    std::vector<Object*> cameraSwitchView;
    Object* MainBody = nullptr;
    Object* bikeSteer = nullptr;
    float maxWheelie = 40;
    float speedWheelie = 30;
    float slipBrake = 3;
    float springs = 35000;
    float dampers = 4000;  // the suspension damper is fixed at 5000 whatever this says
    float bikePower = 120;
    float shiftPower = 150;
    float brakePower = 8000;
    Vec3 shiftCentre{0, -0.6f, 0};
    float maxSteerAngle = 30;
    float maxTurn = 1.5f;
    float shiftDownRPM = 1500;
    float shiftUpRPM = 4000;
    float idleRPM = 700;
    float stiffness = 1;
    bool automaticGear = true;
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 is reverse
    float LimitBackwardSpeed = 60;
    float LimitForwardSpeed = 220;
};

// What a moped template sets on its BikeControl, given in one
// BikeControl::configure call before the moped is created.
struct BikeDefinition {
    BikeWheels wheels;
    BikeSetting setting;
    int wheelieBase = 50;  // the base wheelie figure each gear's offset adds to
};

// One wheel of the moped as the drive model sees it: index 0 front, 1 rear.
struct WheelComponent {
    Object* wheel = nullptr;        // the visual wheel
    Object* axle = nullptr;         // the visual axle
    Handle<WheelContact> collider;  // goes null if the contact is taken away
    Vec3 startPos{};                // the axle's local position at creation
    float rotation = 0;             // the visual wheel's spin, degrees
    float maxSteer = 0;
    bool drive = false;
    float pos_y = 0;                // the wheel contact's local height at creation
    KeptTurn spinTurn;              // the visual wheel turned to `rotation`
};

}  // namespace fd
