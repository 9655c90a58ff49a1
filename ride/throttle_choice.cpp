/*
 * Keeps the stored throttle choice, the on-screen controls and the moped in step. The store is the
 * link between the methods: change writes the new choice there, and the delayed asetathrottle
 * reads it back and applies it, the same way as at the start of the ride menu.
 */
#include "ride/throttle_choice.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {
constexpr float kDelay = 0.1f;

void setText(Scene& s, const char* text) {
    if (Object* o = s.find(names::kThrottleText))
        if (auto* t = o->get<UiText>()) t->text = text;
}
}  // namespace

void ThrottleChoice::onStart() {
    keys::throttleSlider.setIfMissing(runtime().store(), 0);
    object().invokeLater("asetathrottle", kDelay);
}

// Any value but 1 counts as the button. Without the controls object it returns early, and the
// moped isn't told either.
void ThrottleChoice::asetathrottle() {
    slider = keys::throttleSlider.get(runtime().store());
    Object* control = scene().find(names::kControls);
    if (!control) return;
    Object* sliderControl = control->child(0);
    Object* button = control->child(1);
    if (slider == 1) {
        if (button) button->hide();
        if (sliderControl) sliderControl->show();
        setText(scene(), kSliderText);
    } else {
        if (sliderControl) sliderControl->hide();
        if (button) button->show();
    }
    Object* mopo = scene().find(names::kPlayerMoped);
    if (BikeControl* bike = mopo ? mopo->get<BikeControl>() : nullptr) bike->setThrottleSlider(slider);
}

// The label changes at once, the controls a moment later. The choice must be stored before the
// delayed call runs, because asetathrottle overwrites `slider` with the stored value.
void ThrottleChoice::change() {
    if (slider == 0) {
        slider = 1;
        setText(scene(), kSliderText);
    } else {
        slider = 0;
        setText(scene(), kButtonText);
    }
    keys::throttleSlider.set(runtime().store(), slider);
    object().invokeLater("asetathrottle", kDelay);
}

bool ThrottleChoice::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"change", &ThrottleChoice::change}, {"asetathrottle", &ThrottleChoice::asetathrottle}});
}

}  // namespace fd
