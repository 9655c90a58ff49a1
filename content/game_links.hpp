// The game's links: the store page and the privacy policy addresses the
// garage opens, kept as settings in data/links.json and checked at the start
// with the other data files.
#pragma once
#include <string>

namespace fd {

struct GameLinks {
    std::string storePage;
    std::string privacyPolicy;
};

// Reads the links from `path`; false with a one-line `error` naming the
// file and the field.
bool loadLinksFile(const std::string& path, GameLinks& out, std::string& error);
// Loads data/links.json once (the game's start checks it with the other
// data files).
bool loadGameLinks(std::string& error);
// The game's links from the data folder.
const GameLinks& gameLinks();

}  // namespace fd
