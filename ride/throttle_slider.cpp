/*
 * Passes the on-screen slider's value to the moped by way of the camera's BikeCamera, which takes
 * the throttle calls.
 */
#include "ride/throttle_slider.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
BikeCamera* cameraOf(Object* cam) { return cam ? cam->get<BikeCamera>() : nullptr; }
}  // namespace

// A camera assigned beforehand is kept.
void ThrottleSlider::onCreated() {
    if (!camera) camera = scene().find(names::kMainCamera);
}

void ThrottleSlider::changeevaluee() {
    const UiSlider* slider = object().get<UiSlider>();
    BikeCamera* cam = cameraOf(camera);
    if (slider && cam) cam->BikeAccelForward(slider->value());
}

// The knob goes back without a notification, so the throttle is closed by the explicit call below,
// which must not be dropped. The knob returns even when there is no camera.
void ThrottleSlider::exittt() {
    if (auto* slider = object().get<UiSlider>()) slider->setValueWithoutNotify(0);
    BikeCamera* cam = cameraOf(camera);
    if (!cam) return;
    cam->BikeAccelForward(0);
    cam->BikeAccelForward22();
}

bool ThrottleSlider::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"changeevaluee", &ThrottleSlider::changeevaluee}, {"exittt", &ThrottleSlider::exittt}});
}

}  // namespace fd
