#include "content/game_data.hpp"

#include <cstdlib>
#include <iostream>

#include "content/catalogue.hpp"
#include "content/mopeds/moped_style.hpp"
#include "content/opponent_tables.hpp"
#include "content/options_panel.hpp"

namespace fd {

std::string dataFolder() {
    if (const char* d = std::getenv("FIFTYDRAG_DATA_DIR"); d && *d) return d;
    return FD_DATA_DIR;
}

std::string dataFile(const std::string& name) { return dataFolder() + "/" + name; }

bool loadGameData(std::string& error) {
    if (!loadGameCatalogue(error)) return false;
    // Every moped model has its catalogue entry, and no entry is without one.
    const size_t entries = gameCatalogue().size();
    if (entries != static_cast<size_t>(mopedStyleCount())) {
        error = dataFile("catalogue.json") + ": field \"mopeds\": " + std::to_string(entries) +
                " entries, but the game has " + std::to_string(mopedStyleCount()) + " moped models";
        return false;
    }
    return loadGameOpponents(error) && loadGameLinks(error);
}

void loadGameDataOrExit(bool (*load)(std::string& error)) {
    std::string error;
    if (load(error)) return;
    std::cerr << "moped: " << error << "\n";
    std::exit(2);
}

}  // namespace fd
