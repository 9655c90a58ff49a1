// gasslider: the throttle slider of the on-screen controls. Every change
// of its value opens the throttle that far; letting go closes it and cuts
// an engine speed above 5000 rpm.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class gasslider : public Component {
public:
    Object* cameraa = nullptr;  // the camera object ("Main Camera")

    void changeevaluee();
    void exittt();

    void onCreated() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
