/*
 * Passes a named event to the Analytics service if the runtime has one and otherwise logs it, so
 * callers need no check.
 */
#include "progress/analytics_event.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/backend.hpp"

namespace fd {

void reportEvent(Runtime& rt, std::string_view name) {
    if (Analytics* a = rt.service<Analytics>()) {
        a->record(std::string(name), {{std::string(name), std::string()}});
        return;
    }
    logLine("analytics event: " + std::string(name));
}

}  // namespace fd
