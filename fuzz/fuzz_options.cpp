// The command line on any arguments (one per input line), --set values
// among them: options that hold what the game relies on, or one short
// message.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "fuzz/message_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"moped"};
    size_t at = 0;
    while (at <= text.size() && args.size() < 64) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    fd::Options o;
    std::string error;
    if (!fd::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
        fdfuzz::checkMessage(error);
    } else {
        if (o.seconds) fdfuzz::check(std::isfinite(*o.seconds) && *o.seconds >= 0, "--seconds is 0 or more");
        for (const fd::PresetValue& p : o.presets) {
            fdfuzz::check(p.type == 'i' || p.type == 'f' || p.type == 's', "a --set value has a type");
            fdfuzz::check(!p.key.empty(), "a --set value has a key");
            if (p.type == 'f') fdfuzz::check(std::isfinite(p.floatValue), "a --set float is finite");
        }
    }
    // The whole input as one --set value.
    fd::PresetValue p;
    if (!fd::parsePreset(text, p, error)) fdfuzz::checkMessage(error);
    return 0;
}
