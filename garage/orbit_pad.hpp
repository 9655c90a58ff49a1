// The showroom's touch pad: a see-through slider over the lower half of
// the garage screen. A drag across it is a one-finger touch for the
// showroom camera (the slider reports where the pointer is across it).
#pragma once
#include "engine/component.hpp"

namespace fd {

class UiSlider;

class OrbitPad : public Component {
public:
    void onCreated() override;

private:
    void dragAt(float value);
    bool touching_ = false;
};

}  // namespace fd
