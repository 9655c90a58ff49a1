/*
 * Passes a click, which arrives by operation name, to the UpgradeButton on the direct parent;
 * without one, nothing happens.
 */
#include "garage/level_minus_button.hpp"

#include "engine/object.hpp"
#include "garage/upgrade_button.hpp"

namespace fd {

bool LevelMinusButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"click", &LevelMinusButton::click}});
}

void LevelMinusButton::click() {
    Object* parent = object().parent();
    if (auto* b = parent ? parent->get<UpgradeButton>() : nullptr) b->minuspower();
}

}  // namespace fd
