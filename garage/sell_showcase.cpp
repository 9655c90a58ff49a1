/*
 * Draws 0 or 1, as the upper bound is excluded, and shows that child.
 */
#include "garage/sell_showcase.hpp"

#include "engine/runtime.hpp"

namespace fd {

void ShowcasePick::onStart() {
    const int shown = runtime().random().rangeExclusive(0, 2);
    if (Object* c = object().child(static_cast<size_t>(shown))) c->show();
}

}  // namespace fd
