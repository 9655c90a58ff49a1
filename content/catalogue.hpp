// The moped catalogue of data/catalogue.json: one entry per moped number
// with the figures the catalogue component `MopedFigures` carries. A bad
// file is refused with a message that names the file, the entry and the
// field; the game does not start on a refused file.
#pragma once
#include <string>
#include <vector>

#include "garage/catalogue_entry.hpp"

namespace fd {

// Entries in moped-number order (entry i is moped i + 1).
using Catalogue = std::vector<CatalogueEntry>;

// Parses catalogue text; `file` is only used in the messages. The moped
// numbers must run 1, 2, 3 ... without gaps or repeats.
bool parseCatalogue(const std::string& text, const std::string& file, Catalogue& out, std::string& error);
bool loadCatalogueFile(const std::string& path, Catalogue& out, std::string& error);

// Reads the game's catalogue from catalogue.json in the data folder, once;
// false with `error` when the file cannot be used.
bool loadGameCatalogue(std::string& error);
// The game's catalogue (loaded at the start). A file that cannot be used is
// reported on stderr and ends the program: the game refuses to start rather
// than guess at moped figures.
const Catalogue& gameCatalogue();
// The entry of moped n, or nullptr.
const CatalogueEntry* catalogueEntry(int n);

}  // namespace fd
