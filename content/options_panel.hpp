// The garage's options column and the windows it opens: the records window
// "mystatswindow" with its seven texts, the coin shop and privacy buttons,
// and the rating prompt. The store page and privacy addresses are the
// game's links (data/links.json).
#pragma once
#include <string>

namespace fd {

class Object;
class Scene;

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

// Builds the column on the garage screen `screen` and the windows on `canvas`.
void buildOptionsPanel(Scene& scene, Object& canvas, Object& screen);

}  // namespace fd
