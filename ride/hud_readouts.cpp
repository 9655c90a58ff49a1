/*
 * Reads the moped's state and writes it to HUD objects, without changing the moped. BikeControl's
 * event counters are compared with this view's own copies through takeNews, so an event is
 * answered once whichever callback sees it first. The gauge objects are looked up at the start,
 * the score frame and finish text when their event comes.
 */
#include "ride/hud_readouts.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

// The bounds are strict: exactly 2000 still reads "Medium" and exactly 3000 still reads "Perfect".
const char* HudReadouts::tyreWord(float t) {
    if (t > 3000) return "Too hot!";
    if (t > 2000) return "Perfect";
    if (t > 1000) return "Medium";
    return "Cold";
}

void HudReadouts::onStart() {
    // Without a bike the gauge pointers stay null, which tint and showTyre check for.
    if (!bike_.get(*this)) return;
    tachometer_ = scene().find(names::kTachometer);
    tyreText_ = scene().find(names::kTyreText);
    tyreSlider_ = scene().find(names::kTyreSlider);
}

void HudReadouts::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    if (!bike) return;
    // Answered before the band tint, so when a clutch release and a new step arrive together, the
    // band's colour is the one that stays.
    answerEvents(*bike);
    const BikeState& s = bike->state();
    if (!takeNews(steps_, s.events.steps)) return;
    switch (s.lastStep.revBand) {
        case RevBand::Over: tint(1, 0, 0); break;
        case RevBand::Launch: tint(0, 1, 0); break;
        case RevBand::Low: tint(1, 1, 1); break;
    }
    if (s.started != 1) showTyre(s.tyreTemperature);
}

void HudReadouts::onUpdate(float) {
    // Frames can fall between physics steps, so a clutch release or crash shows without waiting
    // for the next step.
    if (const BikeControl* bike = bike_.get(*this)) answerEvents(*bike);
}

void HudReadouts::onContact(const Contact&) {
    if (const BikeControl* bike = bike_.get(*this)) answerCrash(*bike);
}

void HudReadouts::onTrigger(const Contact&) {
    const BikeControl* bike = bike_.get(*this);
    // Other triggers leave the finish counter unchanged and stop here.
    if (!bike || !takeNews(finishes_, bike->state().events.finishes)) return;
    if (Object* t = scene().find(names::kFinishSpeed))
        if (auto* text = t->get<UiText>()) text->text = formatNumber(bike->finishRecord().speed, "#");
}

void HudReadouts::answerEvents(const BikeControl& bike) {
    if (takeNews(clutchReleases_, bike.state().events.clutchReleases)) tint(1, 1, 1);
    answerCrash(bike);
}

void HudReadouts::answerCrash(const BikeControl& bike) {
    if (!takeNews(scoreFrameHides_, bike.state().events.scoreFrameHides)) return;
    if (Object* frame = scene().find(names::kScoreFrame)) {
        Vec3 p = frame->localPosition();
        // Only x changes; the frame stays in the scene, far off to the side.
        frame->setLocalPosition({99990, p.y, p.z});
    }
}

void HudReadouts::tint(float r, float g, float b) {
    if (!tachometer_) return;
    if (auto* img = tachometer_->get<UiImage>()) img->color = Color{r, g, b, 1};
}

void HudReadouts::showTyre(float temperature) {
    if (tyreSlider_)
        if (auto* sl = tyreSlider_->get<UiSlider>()) sl->setValueWithoutNotify(temperature);
    if (tyreText_)
        if (auto* t = tyreText_->get<UiText>()) t->text = tyreWord(temperature);
}

}  // namespace fd
