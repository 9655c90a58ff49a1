// The drag race opponents of data/opponents.json, one entry per world code
// (1..400 and 999). The tables the `Opponent` component indexes by world code
// - 1 are built from it; codes between entries race the entry of the
// nearest lower code. A bad file names the file, the world code and the
// field, and the game refuses to start.
#pragma once
#include <string>
#include <vector>

namespace fd {

class Opponent;

struct OpponentEntry {
    int world = 0;
    float reaction = 0, maxspeed = 0, acceleration = 0;
    int enemybiketype = 1, color = 0, rims = 0, chasis = 0, nitro = 0;
};

struct OpponentTables {
    std::vector<OpponentEntry> entries;  // in world-code order
    // The entry a world code races: its own, else the nearest lower one,
    // else the first (world code 0 races challenge 1).
    const OpponentEntry& forWorld(int w) const;
};

// `mopeds` is the number of moped templates, for checking "enemybiketype".
bool parseOpponents(const std::string& text, const std::string& file, int mopeds, OpponentTables& out,
                    std::string& error);
// The same through a whole JSON document every time. parseOpponents reads a
// plain file (the shape the game ships) without one and gives the same
// tables; for any other text it is this.
bool parseOpponentsDocument(const std::string& text, const std::string& file, int mopeds, OpponentTables& out,
                            std::string& error);
bool loadOpponentsFile(const std::string& path, int mopeds, OpponentTables& out, std::string& error);

// Reads the game's tables from opponents.json in the data folder, once
// (after the catalogue, which says how many mopeds there are); false with
// `error` when a file cannot be used.
bool loadGameOpponents(std::string& error);
// The game's tables (loaded at the start); a file that cannot be used is
// reported and ends the program.
const OpponentTables& gameOpponents();

// Fills the tables of an `Opponent` for world codes 1..999 (index code - 1).
void fillOpponentTables(Opponent& e, const OpponentTables& t);

}  // namespace fd
