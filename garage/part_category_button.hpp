// A category button of the parts menu ("enginegategorybutton0" .. "6"), one
// per part slot: pressed, it shows the slot's five stages on the stage
// buttons, the fitted one marked with its condition.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class PartCategoryButton : public Component {
public:
    explicit PartCategoryButton(int slot = 0) : typenumber(slot) {}

    int typenumber = 0;         // the slot (set by the scene)
    int partinuse = 69;         // the fitted stage, read on a press
    float partcondition = 69;   // its condition, read on a press

    void clickmee();

    bool invoke(std::string_view op) override;
};

}  // namespace fd
