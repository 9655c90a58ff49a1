#include "menus/touch_filter.hpp"

#include "engine/object.hpp"
#include "platform/ui.hpp"

namespace fd {

bool IgnoreUiRaycastWhenInactive::acceptsTouch() const {
    if (!object().activeInHierarchy()) return false;
    auto* img = object().get<UiImage>();
    auto* text = object().get<UiText>();
    return (img && img->raycastTarget) || (text && text->raycastTarget);
}

void IgnoreUiRaycastWhenInactive::setTouchable(bool on) {
    if (auto* img = object().get<UiImage>()) img->raycastTarget = on;
}

}  // namespace fd
