// Named analytics events of the progression components. Until the game has
// its analytics sender, an event goes to the game's log as one line.
#pragma once
#include <string_view>

namespace fd {

// Sends the event `name` with no parameters.
void reportEvent(std::string_view name);

}  // namespace fd
