/*
 * Passes a slider change on to the garage moped after a short delay. valuechangee sends the object
 * a message, paivittyy schedules the timed step, and invoke catches that step by name and calls
 * updateFigures, which messages the moped if the scene has one.
 */
#include "garage/tune_slider.hpp"

#include "engine/scene.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
constexpr const char* kUpdateNow = "paivitanyt";  // the timed step of paivittyy
}

bool TuneSlider::invoke(std::string_view op) {
    if (op == kUpdateNow) {
        updateFigures();
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"valuechangee", &TuneSlider::valuechangee}, {"paivittyy", &TuneSlider::paivittyy}});
}

void TuneSlider::valuechangee() { object().sendMessage("paivittyy"); }

void TuneSlider::paivittyy() { object().invokeLater(kUpdateNow, 0.3f); }

void TuneSlider::updateFigures() {
    if (Object* moped = scene().find(names::kGarageMoped)) moped->sendMessage(names::kUpdateTunes);
}

}  // namespace fd
