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

// While hidden the control's image takes no touches; shown again, it takes
// them as it did before (an image that never took touches stays so).
void IgnoreUiRaycastWhenInactive::onDisabled() {
    auto* img = object().get<UiImage>();
    if (!img || !img->raycastTarget) return;
    img->raycastTarget = false;
    heldBack_ = true;
}

void IgnoreUiRaycastWhenInactive::onEnabled() {
    if (!heldBack_) return;
    if (auto* img = object().get<UiImage>()) img->raycastTarget = true;
    heldBack_ = false;
}

}  // namespace fd
