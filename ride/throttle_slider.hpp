// ThrottleSlider: the throttle slider of the on-screen controls. Every
// change of its value opens the throttle that far; letting go closes it and
// cuts an engine speed above 5000 rpm.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// The throttle slider, on "Control" child 0.
class ThrottleSlider : public Component {
public:
    Object* camera = nullptr;  // "Main Camera"

    void changeevaluee();  // the value changed
    void exittt();         // let go

    void onCreated() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
