/*
 * Feeds the slider's value to the BikeCamera on the camera object, which is looked up at creation
 * unless it was already set. A missing slider or camera is skipped.
 */
#include "ride/gasslider.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"

namespace fd {

namespace {
BikeCamera* cameraOf(Object* cam) { return cam ? cam->get<BikeCamera>() : nullptr; }
}  // namespace

void gasslider::onCreated() {
    if (!cameraa) cameraa = scene().find("Main Camera");
}

void gasslider::changeevaluee() {
    const UiSlider* slider = object().get<UiSlider>();
    BikeCamera* cam = cameraOf(cameraa);
    if (slider && cam) cam->BikeAccelForward(slider->value());
}

void gasslider::exittt() {
    // Set without notifying, so the reset does not come back as a slider change; the throttle is
    // closed by the explicit call below.
    if (auto* slider = object().get<UiSlider>()) slider->setValueWithoutNotify(0);
    BikeCamera* cam = cameraOf(cameraa);
    if (!cam) return;
    cam->BikeAccelForward(0);
    cam->BikeAccelForward22();
}

bool gasslider::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"changeevaluee", &gasslider::changeevaluee}, {"exittt", &gasslider::exittt}});
}

}  // namespace fd
