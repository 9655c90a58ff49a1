/*
 * Turns the moped's step records into what the player sees and hears of the nitro. The start looks
 * up the gauge and the camera once; after that each physics step with news goes to showBurn, which
 * reads the last step and the nitro state. The button is moved far aside rather than hidden.
 */
#include "ride/nitro_effects.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

void tunnelVision(Object* camera, bool on) {
    if (!camera) return;
    if (auto* tv = camera->get<TunnelVision>()) tv->setEnabled(on);
}

}  // namespace

// The ride start has loaded the figures: the button goes without a nitro
// part, and the tunnel vision is off.
void NitroEffects::onStart() {
    if (!bike_.get(*this)) return;
    gauge_ = scene().find(names::kNitroGauge);
    camera_ = scene().find(names::kMainCamera);
    laskearvoo();
    tunnelVision(camera_, false);
}

void NitroEffects::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    if (bike && takeNews(steps_, bike->state().events.steps)) showBurn(*bike);
}

void NitroEffects::laskearvoo() {
    const BikeControl* bike = bike_.get(*this);
    // A level above 0 leaves the button where it is; nothing here brings it back.
    if (bike && bike->state().nitroLevel <= 0) buttonOffScreen(false);
}

bool NitroEffects::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"laskearvoo", &NitroEffects::laskearvoo}});
}

void NitroEffects::buttonOffScreen(bool withGlow) {
    Object* button = scene().find(names::kNitroButton);
    if (!button) return;
    Vec3 p = button->position();
    // nitroAvailable() treats an x of 9000 or more as off screen, so this move also stops the
    // nitro control from firing.
    button->setPosition({9999, p.y, p.z});
    if (!withGlow) return;
    if (Object* c1 = button->child(1)) c1->hide();
    if (Object* c2 = button->child(2)) c2->hide();
}

void NitroEffects::showBurn(const BikeControl& bike) {
    const StepRecord& step = bike.state().lastStep;
    if (step.nitroBurned) {
        if (gauge_)
            if (auto* img = gauge_->get<UiImage>()) img->fillAmount = bike.state().nitroTank / 100;
        if (hiss_) {
            hiss_->volume = 1;
            // A burn can span many steps, so play() is called just when the hiss is silent.
            if (!hiss_->isPlaying()) hiss_->play();
        }
        if (flame_) flame_->play();
        if (step.nitroBurntOut) {
            buttonOffScreen(true);
            tunnelVision(camera_, false);
        }
    }
    // Checked outside the burn branch, so a step that burns and ends with nitro off also stops the
    // sound and flame it has just started.
    if (bike.state().nitro != 1) {
        if (hiss_) hiss_->stop();
        if (flame_) flame_->stop();
    }
}

}  // namespace fd
