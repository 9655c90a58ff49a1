// BikeControl: the engine sound. Three engine loops (idle, low, high) are
// blended and pitched from the engine speed at the end of every physics
// step while the ride is live.
#include "platform/audio.hpp"
#include "ride/bike_control.hpp"

namespace fd {

namespace {

void fadeVolume(AudioSource* s, float target, float share) {
    if (s) s->volume += (target - s->volume) * share;
}

void setVolume(AudioSource* s, float v) {
    if (s) s->volume = v;
}

void setPitch(AudioSource* s, float p) {
    if (s) s->pitch = p;
}

}  // namespace

float enginePitch(int mopo, float motorRPM, float idleRPM, float shiftUpRPM) {
    const float r = (motorRPM - idleRPM) / (shiftUpRPM - idleRPM);
    float scale = 1;
    float offset = 1;
    if (mopo == 3)
        scale = 0.5f;
    else if (mopo == 11 || mopo == 29)
        scale = 1.5f;
    else if (mopo != 1)
        offset = 1.2f;
    const float x = r + offset;
    if (x < 1) return scale;
    return scale * (x < 10 ? x : 10);
}

void BikeControl::EngineSound() {
    BikeSounds& s = bikeSounds;
    const float p = enginePitch(mopo, motorRPM, bikeSetting.idleRPM, bikeSetting.shiftUpRPM);
    if (shiftTime > 0.1f)
        shiftTime -= 0.1f;
    else if (shiftTime < -0.1f)
        shiftTime += 0.1f;
    else
        shiftTime = 0;
    Pitch = p;

    if (mopo == 99) {
        setVolume(s.HighEngine, 0);
        setVolume(s.IdleEngine, 0);
        setVolume(s.LowEngine, 1);
        setPitch(s.LowEngine, Pitch);
        fadeVolume(s.LowEngine, 0, 0.2f);
        return;
    }
    if (Pitch == 1) {
        fadeVolume(s.IdleEngine, 1, 0.1f);
        fadeVolume(s.LowEngine, 0.5f, 0.1f);
        fadeVolume(s.HighEngine, 0, 0.1f);
        return;
    }
    fadeVolume(s.IdleEngine, 1.8f - Pitch, 0.1f);
    const bool pulling = (Pitch > PitchDelay || accel > 0) && shiftTime == 0;
    fadeVolume(s.HighEngine, pulling ? 1.0f : 0.0f, 0.2f);
    fadeVolume(s.LowEngine, pulling ? 0.0f : 1.0f, 0.2f);
    setPitch(s.HighEngine, Pitch);
    setPitch(s.LowEngine, Pitch);
    PitchDelay = Pitch;
}

}  // namespace fd
