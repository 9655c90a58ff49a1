// The game's data folder and the files in it (data/catalogue.json,
// data/opponents.json, data/palette.json). The start loads and checks every
// one of them before the first scene, so that a broken file stops the start
// with its file and field named rather than a later click.
#pragma once
#include <string>

namespace fd {

// The data folder: $FIFTYDRAG_DATA_DIR when set, else the one the game was
// built with.
std::string dataFolder();
// The path of a file in the data folder.
std::string dataFile(const std::string& name);

// Loads every data file for the game (gameCatalogue(), gameOpponents(),
// gamePalette()) and checks that the catalogue has one entry per moped model
// and that every opponent's paint is in the palette. Returns false
// with a one-line `error` naming the file and field.
bool loadGameData(std::string& error);
// Runs one of the game's loaders; a file that cannot be used is reported on
// stderr and ends the program with exit code 2 (for code that asks for the
// data without a start before it, as tests do).
void loadGameDataOrExit(bool (*load)(std::string& error));

}  // namespace fd
