// ControlLayout: the "Controls" setting of the ride menu. The right-handed
// layout has the throttle (button or slider) on the right and the brake,
// clutch and gear buttons on the left; the left-handed layout mirrors the
// on-screen controls and the dashboard, so the throttle sits under the left
// thumb.
#pragma once
#include "engine/component.hpp"

namespace fd {

class Scene;

// On the ride menu "gamemenu"; works on the on-screen controls "Control".
class ControlLayout : public Component {
public:
    bool leftHanded = false;  // read from the "buttons" setting at the ride start

    void onStart() override;

    // Mirrors the thumb controls of "Control" (its children and the buttons
    // of its groups, the gear pair) and the dashboard below the road
    // across the screen's middle.
    static void mirror(Scene& scene);
};

}  // namespace fd
