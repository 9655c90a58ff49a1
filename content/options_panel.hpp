// The garage's options column and the windows it opens: the records window
// "mystatswindow" with its seven texts, the coin shop and privacy buttons,
// and the rating prompt. The store page and privacy addresses are the
// game's links (content/game_links.hpp, data/links.json).
#pragma once

namespace fd {

class Object;
class Scene;

// Builds the column on the garage screen `screen` and the windows on `canvas`.
void buildOptionsPanel(Scene& scene, Object& canvas, Object& screen);

}  // namespace fd
