// The script parser on any text: a command list in time order, or one
// short message naming the file and line.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/script.hpp"
#include "fuzz/message_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fd::Script script;
    std::string error;
    if (!fd::parseScript(text, "fuzz.txt", script, error)) {
        fdfuzz::checkMessage(error);
        fdfuzz::check(error.rfind("fuzz.txt:", 0) == 0, "the message starts with the file");
        return 0;
    }
    double last = 0;
    for (const fd::ScriptCommand& c : script.commands) {
        fdfuzz::check(std::isfinite(c.time) && c.time >= last, "commands are in time order");
        fdfuzz::check(c.line >= 1, "every command has its line");
        fdfuzz::check(!c.verb.empty(), "every command has a verb");
        if (c.verb == "tilt") fdfuzz::check(c.value >= -1 && c.value <= 1, "tilt is -1 .. 1");
        last = c.time;
    }
    return 0;
}
