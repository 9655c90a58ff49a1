#include "progress/analytics_event.hpp"

#include <string>

#include "engine/log.hpp"

namespace fd {

void reportEvent(std::string_view name) {
    // The analytics sender takes the event here once it exists.
    logLine("analytics event: " + std::string(name));
}

}  // namespace fd
