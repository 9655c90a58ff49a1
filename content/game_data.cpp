#include "content/game_data.hpp"

#include <cstdlib>
#include <iostream>

#include "content/catalogue.hpp"
#include "content/opponent_tables.hpp"

namespace fd {

std::string dataFolder() {
    if (const char* d = std::getenv("FIFTYDRAG_DATA_DIR"); d && *d) return d;
    return FD_DATA_DIR;
}

std::string dataFile(const std::string& name) { return dataFolder() + "/" + name; }

bool loadGameData(std::string& error) { return loadGameCatalogue(error) && loadGameOpponents(error); }

void loadGameDataOrExit(bool (*load)(std::string& error)) {
    std::string error;
    if (load(error)) return;
    std::cerr << "moped: " << error << "\n";
    std::exit(2);
}

}  // namespace fd
