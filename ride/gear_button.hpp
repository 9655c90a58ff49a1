// GearButton: a gear button of the on-screen controls; `up` 1 shifts up,
// anything else down, on the moped "mopo".
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// A gear button, on the children of "Control" child 2.
class GearButton : public Component {
public:
    int up = 0;

    void changegear();

    bool invoke(std::string_view op) override;
};

}  // namespace fd
