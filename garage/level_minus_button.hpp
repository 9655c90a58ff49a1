// The small minus button of an upgrade level button (its child 3): lowers
// the parent's level by one.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class LevelMinusButton : public Component {
public:
    void click();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
