#include "ride/ride_prompt.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

void RidePrompt::apply(std::string& text, const PromptEvent& e, float speed) {
    switch (e.change) {
        case PromptChange::Clear: text.clear(); break;
        case PromptChange::Wheelie:
            if (speed > 10) text = "Wheelie  " + formatNumber(e.metres, "#") + " M.";
            break;
        case PromptChange::WheelieDown:
            if (text.find("Wheelie") != std::string::npos) text.clear();
            break;
        case PromptChange::Drifting:
            if (speed > 1) text = "Drifting  " + formatNumber(e.metres, "#") + " M.";
            break;
        case PromptChange::MotorFailure: text = "Motor failure"; break;
    }
}

void RidePrompt::onStart() {
    if (bike_.get(*this)) text_ = scene().find(names::kPromptText);
}

void RidePrompt::onPhysicsStep() {
    const BikeControl* bike = bike_.get(*this);
    if (!bike || !takeNews(steps_, bike->state().events.steps) || !text_) return;
    UiText* t = text_->get<UiText>();
    if (!t) return;
    for (const PromptEvent& e : bike->state().lastStep.prompts) apply(t->text, e, bike->state().speed);
}

}  // namespace fd
