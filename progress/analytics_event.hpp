// Named analytics events of the progression components: sent to the game's
// analytics (the runtime's Analytics service) with the event's name as its
// one parameter and an empty value, as the analytics table has them; a run
// without analytics writes the event to the log instead.
#pragma once
#include <string_view>

namespace fd {

class Runtime;

void reportEvent(Runtime& rt, std::string_view name);

}  // namespace fd
