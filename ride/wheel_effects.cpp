/*
 * Turns the moped's last physics step into tyre dust, tyre sounds and skid marks, one wheel at a
 * time. onPhysicsStep hands each stepped wheel to showWheel, which sends it down the ground or the
 * air path. A wheel's dust object, made at its first ground contact, carries both its emitter and
 * its AudioSource, while its marks live on the wheel collider's object. Wheel 0 is treated as the
 * front one, the others as rear.
 */
#include "ride/wheel_effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

float unitClamp(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Starts the source only when it is silent, so calls on every step adjust the volume without
// restarting the clip.
void playOn(AudioSource* s, float volume) {
    if (!s) return;
    s->volume = volume;
    if (!s->isPlaying()) s->play();
}

}  // namespace

// marks() looks for SkidMarks on these same collider objects; a wheel without a collider gets none
// and leaves no marks.
void WheelEffects::onCreated() {
    const BikeControl* bike = bike_.get(*this);
    if (!bike) return;
    for (const WheelComponent& w : bike->wheels())
        if (w.collider) w.collider->object().add<SkidMarks>();
}

void WheelEffects::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    if (!bike || !takeNews(steps_, bike->state().events.steps)) return;
    const auto& steps = bike->state().lastStep.wheels;
    // Bounded by both lists, as the step's results and the moped's wheels are separate containers.
    for (size_t i = 0; i < bike->wheels().size() && i < steps.size(); ++i)
        if (steps[i].stepped) showWheel(*bike, i, steps[i]);
}

SkidMarks* WheelEffects::marks(const BikeControl& bike, size_t index) const {
    const WheelComponent& w = bike.wheels()[index];
    return w.collider ? w.collider->object().get<SkidMarks>() : nullptr;
}

AudioSource* WheelEffects::sound(size_t index) const { return dust_[index] ? dust_[index]->get<AudioSource>() : nullptr; }

ParticleEmitter* WheelEffects::emitter(size_t index) const {
    return dust_[index] ? dust_[index]->get<ParticleEmitter>() : nullptr;
}

void WheelEffects::showWheel(const BikeControl& bike, size_t index, const WheelStep& step) {
    // Comes before the ground and air paths, so for a wheel in the air inTheAir stops the dust
    // again.
    if (bike.state().brake && index != 0) brakeDust(bike, index);
    if (step.onGround)
        onTheGround(bike, index, step);
    else
        inTheAir(bike, index, step);
}

// The rear tyre in a burnout: its dust and the braking sound of the first surface.
void WheelEffects::brakeDust(const BikeControl& bike, size_t index) {
    // Makes no dust object itself: until the wheel has met the ground there is nothing to play.
    if (!dust_[index]) return;
    if (AudioSource* a = sound(index)) {
        const auto& grounds = bike.setting().hitGround;
        if (!grounds.empty()) a->clip = grounds[0].brakeSound;
        playOn(a, 1);
    }
    if (ParticleEmitter* e = emitter(index)) e->play();
}

// The sound is left alone here; only dust and marks end, and the marks not while the wheel spins.
void WheelEffects::inTheAir(const BikeControl& bike, size_t index, const WheelStep& step) {
    if (SkidMarks* m = marks(bike, index))
        if (!step.spinning && bike.state().online == 0) m->end();
    if (ParticleEmitter* e = emitter(index)) e->stop();
}

// Uses the template when one is set and can be instantiated, else builds a plain emitter. Both
// kinds get the same name and parent, and an AudioSource if they lack one, since sound() looks for
// it there.
Object& WheelEffects::makeDust(size_t index, const Vec3& at) {
    Object* dust = nullptr;
    if (!dustTemplate_.empty()) dust = scene().instantiate(dustTemplate_, at, object().rotation());
    if (!dust) {
        dust = &scene().create("WheelParticle");
        dust->setPosition(at);
        dust->add<ParticleEmitter>(ParticlePreset::WheelDust, 7 + index);
    }
    dust->setName("WheelParticle");
    dust->setParent(&object());
    if (!dust->get<AudioSource>()) dust->add<AudioSource>();
    return *dust;
}

void WheelEffects::onTheGround(const BikeControl& bike, size_t index, const WheelStep& step) {
    if (!dust_[index]) {
        // Made where the wheel first met the ground (a view that came later
        // makes it where the wheel is now).
        const WheelComponent& w = bike.wheels()[index];
        const Vec3 at = step.firstContact ? step.wheelAt
                        : w.wheel        ? w.wheel->position()
                                         : w.collider->object().position();
        dust_[index] = &makeDust(index, at);
    }
    const bool rear = index != 0;
    if (step.drifting) {
        playOn(sound(index), 1);
        if (rear) {
            if (ParticleEmitter* e = emitter(index)) e->play();
            if (bike.state().online == 0)
                if (SkidMarks* m = marks(bike, index)) m->addPoint(step.hit.point, step.hit.normal, 1);
        }
    }
    // surface() runs first, as an argument, so the clip and colours are set before rollingDust
    // plays them.
    rollingDust(bike, index, step, surface(bike, index, step));
    skidMarks(bike, index, step);
}

// The surface under the wheel: the dust's colour and the sound's clip.
// True when the surface raises dust.
bool WheelEffects::surface(const BikeControl& bike, size_t index, const WheelStep& step) {
    AudioSource* s = sound(index);
    ParticleEmitter* e = emitter(index);
    bool dustSurface = false;
    for (const HitGround& g : bike.setting().hitGround) {
        // The loop doesn't stop at a match, so the last entry with this tag decides; with no match
        // the result is false.
        if (g.tag != step.hit.tag) continue;
        if (s) {
            // A spinning tyre takes the brake sound at once, while the ground sound waits until
            // the source is silent, so that it doesn't cut off a clip still playing.
            if (step.spinning)
                s->clip = g.brakeSound;
            else if (s->clip != g.groundSound && !s->isPlaying())
                s->clip = g.groundSound;
        }
        if (e) {
            e->startColor = g.brakeColor;
            e->endColor = Color{g.brakeColor.r, g.brakeColor.g, g.brakeColor.b, 0};
        }
        dustSurface = g.grounded;
    }
    return dustSurface;
}

void WheelEffects::rollingDust(const BikeControl& bike, size_t index, const WheelStep& step, bool dustSurface) {
    const BikeState& b = bike.state();
    const bool rear = index != 0;
    AudioSource* s = sound(index);
    ParticleEmitter* e = emitter(index);
    const bool sliding = std::fabs(step.hit.sidewaysSlip) > 0.6f;
    // A dusty surface at more than 5 km/h takes this branch even while sliding; only braking leads
    // past it.
    if (dustSurface && b.speed > 5 && !b.brake) {
        if (e && !step.spinning) e->play();
        playOn(s, 0.5f);
        return;
    }
    // Without braking or sliding u is 0 whatever the speed, so plain rolling lands in the quiet
    // branch below.
    const float u = (b.brake || sliding) ? b.speed : 0.0f;
    if (u <= 1) {
        if (e) e->stop();
        // Fades by a share of the remaining volume each step: with a step of 0.02 s the share is
        // 0.2, so 0.5 goes to 0.4, then 0.32. With the throttle open the volume is held.
        if (s && !(b.throttle > 0)) s->volume += (0 - s->volume) * unitClamp(10 * Time::kPhysicsStep);
    } else if (b.accel < 0 || (rear && (b.brake || sliding))) {
        if (s) {
            if (!s->isPlaying()) s->play();
            // Full volume from 60 km/h up; 30 gives 0.5.
            s->volume = unitClamp(b.speed / 60);
        }
        if (e && !step.spinning) e->play();
    }
}

void WheelEffects::skidMarks(const BikeControl& bike, size_t index, const WheelStep& step) {
    if (step.spinning || bike.state().online != 0 || step.hit.tag == names::kGrassTag) return;
    SkidMarks* m = marks(bike, index);
    if (!m) return;
    // The mark darkens with the tyre's slip; a rolling tyre leaves none.
    const float slide = std::max(std::fabs(step.hit.forwardSlip), std::fabs(step.hit.sidewaysSlip));
    // Slip up to 0.3 leaves no mark, 0.55 gives 0.5, and from 0.8 the mark is at full strength.
    const float intensity = unitClamp((slide - 0.3f) * 2);
    if (intensity > 0)
        m->addPoint(step.hit.point, step.hit.normal, intensity);
    else
        m->end();
}

}  // namespace fd
