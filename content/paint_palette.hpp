// The paint palette of data/palette.json: the paints a paint number picks
// (number p is entry p - 1), each with its name, colour and finish. The
// garage's paint shop shows one palette button per paint, the paint of the
// moped in use and of every stored moped is looked up here, and the drag
// race opponents' paint indexes it. A bad file names the file, the entry
// and the field, and the game refuses to start.
#pragma once
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace fd {

enum class PaintFinish { Metallic, Matt };

struct Paint {
    int number = 0;  // the paint number, 1, 2, 3 ... in order
    std::string name;
    Color colour{1, 1, 1, 1};
    PaintFinish finish = PaintFinish::Metallic;
};

using PaintPalette = std::vector<Paint>;

// The most paints the paint menu has buttons for.
constexpr int kPaletteMax = 48;

// Parses palette text; `file` is only used in the messages.
bool parsePalette(const std::string& text, const std::string& file, PaintPalette& out, std::string& error);
bool loadPaletteFile(const std::string& path, PaintPalette& out, std::string& error);

// Reads the game's palette from palette.json in the data folder, once; false
// with `error` when the file cannot be used.
bool loadGamePalette(std::string& error);
// The game's palette (loaded at the start); a file that cannot be used is
// reported and ends the program.
const PaintPalette& gamePalette();
// The colours of the game's palette in paint-number order.
const std::vector<Color>& paintPalette();

}  // namespace fd
