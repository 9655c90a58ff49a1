/*
 * Logs unusable stored values, once per key while the process runs.
 */
#include "state/save_keys.hpp"

#include <set>

#include "engine/log.hpp"

namespace fd {

void reportUnusableValue(std::string_view key, const std::string& what) {
    // std::less<> lets count() look up the string_view without building a string.
    static std::set<std::string, std::less<>> reported;
    if (reported.count(key)) return;
    reported.emplace(key);
    logLine("store: \"" + std::string(key.substr(0, 40)) + "\" holds " + what.substr(0, 40) +
            ", which the game cannot use; read as missing");
}

}  // namespace fd
