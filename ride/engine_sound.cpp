/*
 * Turns the engine speed into a pitch and three loop volumes. For a new drive step of a live ride,
 * blend reads the sources' volumes and pitches into a mix, blendEngine moves it one step, and
 * blend writes it back, so the sources themselves hold the fades between steps.
 */
#include "ride/engine_sound.hpp"

#include <algorithm>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

// Covers a share of the remaining gap: from 1 towards 0 with share 0.1 gives 0.9, then 0.81.
void fade(float& volume, float target, float share) { volume += (target - volume) * share; }

}  // namespace

// With idle at 700 and shift-up at 4000 rpm, moped 1 gets pitch 1 at idle and 2 at 4000. The two
// speeds must differ, as their difference is the divisor.
float enginePitch(int moped, float motorRPM, float idleRPM, float shiftUpRPM) {
    const float r = (motorRPM - idleRPM) / (shiftUpRPM - idleRPM);
    float scale = 1;
    float offset = 1;
    if (moped == 3)
        scale = 0.5f;
    else if (moped == 11 || moped == 29)
        scale = 1.5f;
    else if (moped != 1)
        offset = 1.2f;
    const float x = r + offset;
    if (x < 1) return scale;
    return scale * (x < 10 ? x : 10);
}

float blendEngine(const EngineInput& in, float& lastPitch, EngineMix& m) {
    const float p = enginePitch(in.moped, in.motorRPM, in.idleRPM, in.shiftUpRPM);
    // Low is reset to 1 before its fade, so it comes out at 0.8 on each step instead of dying
    // away.
    if (in.moped == 99) {
        m.high = 0;
        m.idle = 0;
        m.low = 1;
        m.lowPitch = p;
        fade(m.low, 0, 0.2f);
        return p;
    }
    // Moped 1 gets here at idle speed or below, where the clamp in enginePitch returns exactly 1.
    if (p == 1) {
        fade(m.idle, 1, 0.1f);
        fade(m.low, 0.5f, 0.1f);
        fade(m.high, 0, 0.1f);
        return p;
    }
    // The idle loop fades out as the pitch rises, down to silence: a target
    // below 0 would leave it "quieter than silent" and slow to come back
    // when the engine drops to idle again.
    fade(m.idle, std::max(0.0f, 1.8f - p), 0.1f);
    // shiftTimeAfterStep ends on exactly 0, so this comparison works. During a gear change the low
    // loop rises even with the throttle open.
    const bool pulling = (p > lastPitch || in.accel > 0) && in.shiftTime == 0;
    fade(m.high, pulling ? 1.0f : 0.0f, 0.2f);
    fade(m.low, pulling ? 0.0f : 1.0f, 0.2f);
    m.highPitch = p;
    m.lowPitch = p;
    lastPitch = p;
    return p;
}

void EngineSound::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    // The step is taken before ready is tested, so steps outside a live ride are used up too.
    if (bike && takeNews(steps_, bike->state().events.steps) && bike->state().ready == 1) blend(*bike);
}

void EngineSound::onTrigger(const Contact&) {
    if (const BikeControl* bike = bike_.get(*this)) answerFinish(*bike);
}

void EngineSound::blend(const BikeControl& bike) {
    const BikeState& s = bike.state();
    AudioSource* idle = sounds_.IdleEngine;
    AudioSource* low = sounds_.LowEngine;
    AudioSource* high = sounds_.HighEngine;
    // A loop without a source starts from the mix's defaults, and its result is dropped.
    EngineMix m;
    if (idle) m.idle = idle->volume;
    if (low) {
        m.low = low->volume;
        m.lowPitch = low->pitch;
    }
    if (high) {
        m.high = high->volume;
        m.highPitch = high->pitch;
    }
    const EngineInput in{s.mopedNumber, s.motorRPM, bike.setting().idleRPM, bike.setting().shiftUpRPM, s.accel,
                         s.shiftTime};
    pitch_ = blendEngine(in, lastPitch_, m);
    if (idle) idle->volume = m.idle;
    if (low) {
        low->volume = m.low;
        low->pitch = m.lowPitch;
    }
    if (high) {
        high->volume = m.high;
        high->pitch = m.highPitch;
    }
}

// The online race's finish stops the moped dead and its engine falls silent.
void EngineSound::answerFinish(const BikeControl& bike) {
    // Taken before the scene test, so a finish elsewhere is used up as well.
    if (!takeNews(finishes_, bike.state().events.finishes)) return;
    if (scene().index() != scenes::kOnlineRace) return;
    for (AudioSource* s : {sounds_.IdleEngine, sounds_.LowEngine, sounds_.HighEngine})
        if (s) s->volume = 0;
}

}  // namespace fd
