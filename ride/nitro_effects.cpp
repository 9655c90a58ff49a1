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

void NitroEffects::onStart() {
    if (!riddenBike(object())) return;
    gauge_ = scene().find(names::kNitroGauge);
    camera_ = scene().find(names::kMainCamera);
    answerFigureLoads();
    tunnelVision(camera_, false);
}

void NitroEffects::onPhysicsStep() {
    answerFigureLoads();
    const BikeControl* bike = riddenBike(object());
    if (!bike || !takeNews(steps_, bike->state().events.steps)) return;
    const StepRecord& step = bike->state().lastStep;
    showBurn(step.nitroBurned, step.nitroBurntOut);
}

void NitroEffects::onUpdate(float) { answerFigureLoads(); }

void NitroEffects::answerFigureLoads() {
    const BikeControl* bike = riddenBike(object());
    if (!bike || !takeNews(figureLoads_, bike->state().events.figureLoads)) return;
    if (bike->state().nitroLevel <= 0) buttonOffScreen(false);
}

void NitroEffects::buttonOffScreen(bool withGlow) {
    Object* button = scene().find(names::kNitroButton);
    if (!button) return;
    Vec3 p = button->position();
    button->setPosition({9999, p.y, p.z});
    if (!withGlow) return;
    if (Object* c1 = button->child(1)) c1->hide();
    if (Object* c2 = button->child(2)) c2->hide();
}

void NitroEffects::showBurn(bool burned, bool burntOut) {
    const BikeControl& bike = *riddenBike(object());
    if (burned) {
        if (gauge_)
            if (auto* img = gauge_->get<UiImage>()) img->fillAmount = bike.state().nitroTank / 100;
        if (hiss_) {
            hiss_->volume = 1;
            if (!hiss_->isPlaying()) hiss_->play();
        }
        if (flame_) flame_->play();
        if (burntOut) {
            buttonOffScreen(true);
            tunnelVision(camera_, false);
        }
    }
    if (bike.state().nitro != 1) {
        if (hiss_) hiss_->stop();
        if (flame_) flame_->stop();
    }
}

}  // namespace fd
