// NitroEffects: what the nitro shows. While the charge burns the gauge "Fill
// Image" falls with the tank, the hiss plays and the flame burns; when it is
// spent the button "nitrobutton" leaves the screen with its glow and boost
// text and the camera's tunnel vision goes off. A moped without a nitro part
// has its button off screen from the ride start.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "ride/bike_views.hpp"

namespace fd {

class AudioSource;
class BikeControl;
class ParticleEmitter;

// A view of the ridden moped, on the moped's root beside its BikeControl.
class NitroEffects : public Component {
public:
    NitroEffects() = default;
    NitroEffects(AudioSource* hiss, ParticleEmitter* flame) : hiss_(hiss), flame_(flame) {}

    AudioSource* hiss() const { return hiss_; }
    ParticleEmitter* flame() const { return flame_; }

    // The ride figures loaded again by name (BikeControl's "laskearvoo"):
    // without a nitro part the button leaves the screen.
    void laskearvoo();

    void onStart() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void showBurn(const BikeControl& bike);
    void buttonOffScreen(bool withGlow);

    AudioSource* hiss_ = nullptr;
    ParticleEmitter* flame_ = nullptr;
    Object* gauge_ = nullptr;   // "Fill Image"
    Object* camera_ = nullptr;  // "Main Camera" with the tunnel vision
    unsigned steps_ = 0;
    RiddenBikeLink bike_;
};

}  // namespace fd
