// WheelEffects: what the wheels leave behind. Each wheel gets a dust object
// "WheelParticle" (an emitter and a sound source) the first time it meets
// the ground; the dust takes the colour of the surface and raises on loose
// ground, in a burnout, a drift and a slide, with the surface's rolling or
// skidding sound; the wheel contacts draw skid marks that darken with the
// tyre's slip (none on grass, none in the online race).
#pragma once
#include <array>
#include <string>

#include "engine/component.hpp"
#include "ride/bike_views.hpp"
#include "ride/bike_state.hpp"

namespace fd {

class AudioSource;
class BikeControl;
class ParticleEmitter;
class SkidMarks;
struct HitGround;
struct WheelComponent;

// A view of the ridden moped, on the moped's root beside its BikeControl.
class WheelEffects : public Component {
public:
    WheelEffects() = default;
    explicit WheelEffects(std::string dustTemplate) : dustTemplate_(std::move(dustTemplate)) {}

    // The wheels' dust objects, made on first ground contact.
    Object* dust(size_t wheel) const { return wheel < dust_.size() ? dust_[wheel] : nullptr; }

    void onCreated() override;
    void onPhysicsStep() override;

private:
    void showWheel(const BikeControl& bike, size_t index, const WheelStep& step);
    void brakeDust(const BikeControl& bike, size_t index);
    void inTheAir(const BikeControl& bike, size_t index, const WheelStep& step);
    void onTheGround(const BikeControl& bike, size_t index, const WheelStep& step);
    bool surface(const BikeControl& bike, size_t index, const WheelStep& step);
    void rollingDust(const BikeControl& bike, size_t index, const WheelStep& step, bool dustSurface);
    void skidMarks(const BikeControl& bike, size_t index, const WheelStep& step);
    Object& makeDust(size_t index, const Vec3& at);
    SkidMarks* marks(const BikeControl& bike, size_t index) const;
    AudioSource* sound(size_t index) const;
    ParticleEmitter* emitter(size_t index) const;

    std::string dustTemplate_;
    std::array<Object*, 4> dust_{};
    unsigned steps_ = 0;
    RiddenBikeLink bike_;
};

}  // namespace fd
