#include "ride/ride_prompt.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

namespace {
// A distance line: "Wheelie  12 M.". The whole-number format writes 0 as
// nothing, and "Wheelie   M." reads as a fault: until the distance comes to
// a whole metre the moped's line stays off (a line of its own is cleared,
// a race prompt is left as it is).
void distanceLine(std::string& text, const char* what, float metres) {
    const std::string n = formatNumber(metres, "#");
    if (!n.empty())
        text.assign(what).append("  ").append(n).append(" M.");
    else if (RidePrompt::isMopedLine(text))
        text.clear();
}

const char* distanceWord(PromptChange change) {
    if (change == PromptChange::Wheelie) return "Wheelie";
    if (change == PromptChange::Drifting) return "Drifting";
    return nullptr;
}

// The whole metres a distance line shows: the whole-number format writes
// the distance rounded to whole units and nothing else of it.
double wholeMetres(float metres) { return std::nearbyint(static_cast<double>(metres)); }
}  // namespace

bool RidePrompt::isMopedLine(const std::string& text) {
    return text.find("Wheelie") != std::string::npos || text.find("Drifting") != std::string::npos;
}

void RidePrompt::apply(std::string& text, const PromptEvent& e, float speed) {
    switch (e.change) {
        case PromptChange::Clear: text.clear(); break;
        case PromptChange::Wheelie:
            if (speed > 10) distanceLine(text, distanceWord(e.change), e.metres);
            break;
        case PromptChange::WheelieDown:
            if (text.find("Wheelie") != std::string::npos) text.clear();
            break;
        case PromptChange::Drifting:
            if (speed > 1) distanceLine(text, distanceWord(e.change), e.metres);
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
    // Past the finish the result card is up: the counters' lines would run
    // on beside it, so the moped's line goes and no new one comes.
    if (bike->state().events.finishes > 0) {
        if (!finished_ && isMopedLine(t->text)) t->text.clear();
        finished_ = true;
        return;
    }
    for (const PromptEvent& e : bike->state().lastStep.prompts) {
        if (showsLineOf(t->text, e)) continue;
        apply(t->text, e, bike->state().speed);
        keepLineOf(e);
    }
}

bool RidePrompt::showsLineOf(const std::string& text, const PromptEvent& e) const {
    return e.change == lineChange_ && wholeMetres(e.metres) == lineMetres_ && !line_.empty() && text == line_;
}

void RidePrompt::keepLineOf(const PromptEvent& e) {
    const char* what = distanceWord(e.change);
    if (!what) return;
    const double whole = wholeMetres(e.metres);
    if (e.change == lineChange_ && whole == lineMetres_) return;
    lineChange_ = e.change;
    lineMetres_ = whole;
    line_.clear();
    distanceLine(line_, what, e.metres);
}

}  // namespace fd
