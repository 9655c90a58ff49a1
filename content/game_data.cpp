/*
 * Finds the data folder, loads the data files in turn and then checks them against each other.
 * loadGameData stops at the first failure and leaves its text in `error`; each check across files
 * waits until both sides of it are loaded. loadGameDataOrExit wraps a single loader for accessors
 * such as gameLinks().
 */
#include "content/game_data.hpp"

#include <cstdlib>
#include <iostream>

#include "content/catalogue.hpp"
#include "content/game_links.hpp"
#include "content/mopeds/moped_style.hpp"
#include "content/opponent_tables.hpp"
#include "content/paint_palette.hpp"

namespace fd {

std::string dataFolder() {
    // An empty variable counts as unset.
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
    // The chain stops at the first loader that fails, so `error` keeps that loader's message.
    if (!loadGameOpponents(error) || !loadGamePalette(error) || !loadGameLinks(error)) return false;
    // An opponent's paint is an entry of the palette.
    const int paints = static_cast<int>(gamePalette().size());
    // Paints count from 0: with 12 paints, 11 passes and 12 is refused.
    for (const OpponentEntry& o : gameOpponents().entries)
        if (o.color >= paints) {
            error = dataFile("opponents.json") + ": world code " + std::to_string(o.world) + ": field \"color\": " +
                    std::to_string(o.color) + " is past the palette's " + std::to_string(paints) + " paints (" +
                    dataFile("palette.json") + ")";
            return false;
        }
    return true;
}

void loadGameDataOrExit(bool (*load)(std::string& error)) {
    std::string error;
    if (load(error)) return;
    std::cerr << "moped: " << error << "\n";
    std::exit(2);
}

}  // namespace fd
