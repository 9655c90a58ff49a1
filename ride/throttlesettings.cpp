/*
 * Lets the rider switch between slider and button throttle and remembers the choice under
 * "isslider". Both the start and each change end in the same delayed asetathrottle, which takes
 * the stored value as the truth, shows one control, hides the other and informs the moped.
 */
#include "ride/throttlesettings.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"

namespace fd {

namespace {
constexpr float kDelay = 0.1f;

void setText(Scene& s, const char* text) {
    if (Object* o = s.find("throttletext"))
        if (auto* t = o->get<UiText>()) t->text = text;
}
}  // namespace

void throttlesettings::onStart() {
    Store& store = runtime().store();
    // Only a missing key gets the default, so an earlier choice survives.
    if (!store.hasKey("isslider")) store.setInt("isslider", 0);
    object().invokeLater("asetathrottle", kDelay);
}

// Either child may be absent and is then passed over, but without "Control" nothing further
// happens, the moped's setting included.
void throttlesettings::asetathrottle() {
    isslider = runtime().store().getInt("isslider");
    Object* control = scene().find("Control");
    if (!control) return;
    Object* slider = control->child(0);
    Object* button = control->child(1);
    if (isslider == 1) {
        if (button) button->hide();
        if (slider) slider->show();
        setText(scene(), kSliderText);
    } else {
        if (slider) slider->hide();
        if (button) button->show();
    }
    Object* mopo = scene().find("mopo");
    if (BikeControl* bike = mopo ? mopo->get<BikeControl>() : nullptr) bike->setThrottleSlider(isslider);
}

void throttlesettings::change() {
    if (isslider == 0) {
        isslider = 1;
        setText(scene(), kSliderText);
    } else {
        isslider = 0;
        setText(scene(), kButtonText);
    }
    // Stored before the delayed call, which reads "isslider" again; a value left only in the field
    // would be lost there.
    runtime().store().setInt("isslider", isslider);
    object().invokeLater("asetathrottle", kDelay);
}

bool throttlesettings::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"change", &throttlesettings::change},
                              {"asetathrottle", &throttlesettings::asetathrottle}});
}

}  // namespace fd
