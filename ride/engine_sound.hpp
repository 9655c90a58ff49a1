// EngineSound: the moped's three engine loops (idle, low, high), blended
// and pitched from the engine speed after every physics step while the
// ride is live, and silenced at the online race's finish line. The blend itself
// is the plain function blendEngine.
#pragma once

#include "engine/component.hpp"
#include "ride/bike_views.hpp"
#include "ride/bike_setting.hpp"

namespace fd {

class AudioSource;
class BikeControl;

// The engine pitch of moped `moped` at `motorRPM`.
float enginePitch(int moped, float motorRPM, float idleRPM, float shiftUpRPM);

// The loops' volumes and pitches (low and high carry the engine's pitch).
struct EngineMix {
    float idle = 0, low = 0, high = 0;
    float lowPitch = 1, highPitch = 1;
};
// What a step of the blend works from.
struct EngineInput {
    int moped = 0;
    float motorRPM = 0;
    float idleRPM = 700;
    float shiftUpRPM = 4000;
    float accel = 0;      // the pedal the drive model used
    float shiftTime = 0;  // the half second after a gear change, as the step left it
};
// One step: moves `mix` towards the step's loops and returns the pitch;
// `lastPitch` is the pitch of the step before, and becomes this one's
// (moped 99 keeps it).
float blendEngine(const EngineInput& in, float& lastPitch, EngineMix& mix);

// A view of the ridden moped, on the moped's root beside its BikeControl.
class EngineSound : public Component {
public:
    EngineSound() = default;
    explicit EngineSound(const BikeSounds& sounds) : sounds_(sounds) {}

    AudioSource* idleLoop() const { return sounds_.IdleEngine; }
    AudioSource* lowLoop() const { return sounds_.LowEngine; }
    AudioSource* highLoop() const { return sounds_.HighEngine; }
    float pitch() const { return pitch_; }

    void onPhysicsStep() override;
    // The finish line: right after BikeControl took it.
    void onTrigger(const Contact& c) override;

private:
    void blend(const BikeControl& bike);
    void answerFinish(const BikeControl& bike);

    BikeSounds sounds_;
    float pitch_ = 0;
    float lastPitch_ = 0;
    unsigned steps_ = 0;
    unsigned finishes_ = 0;
    RiddenBikeLink bike_;
};

}  // namespace fd
