// ThrottleChoice: the throttle choice of the ride menu, slider or button.
// It writes "isslider" = 0 when the key is missing, and 0.1 s later shows
// the chosen throttle under "Control" (child 0 slider, child 1 button) and
// tells the moped which one it is.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// The throttle choice, on the ride menu's settings row.
class ThrottleChoice : public Component {
public:
    int slider = 0;  // 1: the slider throttle

    static constexpr const char* kSliderText = "Throttle:\nSlider";
    static constexpr const char* kButtonText = "Throttle:\nButton";

    void change();
    // The timed sequence: applies the stored choice.
    void asetathrottle();

    void onStart() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
