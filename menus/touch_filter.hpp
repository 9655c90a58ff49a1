// A control that takes touches only while its object is active in the
// scene (`IgnoreUiRaycastWhenInactive`): a hidden control, or one under a
// hidden window, never catches a press meant for what is drawn there.
#pragma once
#include "engine/component.hpp"

namespace fd {

class IgnoreUiRaycastWhenInactive : public Component {
public:
    // Whether a touch at the control reaches it now.
    bool acceptsTouch() const;

    void onEnabled() override;
    void onDisabled() override;

private:
    bool heldBack_ = false;  // the filter took the control's touches away
};

}  // namespace fd
