// Buttons: a press sends the bound operation and calls the bound function;
// held controls also hear the pointer going down and up.
#include "engine/object.hpp"
#include "platform/ui.hpp"

namespace fd {

bool UiButton::onClick() {
    if (!interactable || !live()) return false;
    if (!operation.empty()) (target ? target : &object())->sendMessage(operation);
    if (onPress) onPress();
    return true;
}

void UiButton::pointerDown() {
    ++held_;
    if (onDown) onDown();
}

void UiButton::pointerUp() {
    if (held_ > 0) --held_;
    if (onUp) onUp();
}

}  // namespace fd
