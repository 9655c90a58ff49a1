// One page of the challenge list: 50 rows under the list object, each
// labelled 1 to 50 (its third child), its challenge entry told which
// challenge it starts, whether it is won and whether it is open, and the
// open ones marked with the open picture (on the row's second child). The
// list slides down the screen by a 28th of the screen height per won
// challenge, so the player lands near where they are.
#pragma once
#include <functional>
#include <vector>

namespace fd {

class Object;
class Store;

inline constexpr int kLevelPageRows = 50;
// The first challenge of each page, in the order of the page entries
// 10, 100, 1000, ... 20000000.
inline constexpr int kLevelPageFirsts[] = {1, 51, 101, 151, 201, 251, 301, 351};

struct LevelRow {
    int level = 0;
    bool won = false;   // "maaunlocked" + level
    bool open = false;  // "maaunlockedd" + level, when not won
};

// The page's rows from the store.
std::vector<LevelRow> levelPage(const Store& store, int firstLevel);
// How far the list moves down for this many won rows.
int levelListDrop(int wonRows, int screenHeight);

// Hands a row's challenge entry its state: the challenge number, won or not
// (the entry shows its gold or lock picture by its own check) and, when not
// won, open or not. The scene that builds the rows' entries supplies it.
using LevelEntrySetter = std::function<void(Object& row, const LevelRow& state)>;

// Fills the page on `list` (its children 0..49 the rows) and moves the list
// down from where it is. Rows that are missing end the filling there.
void fillLevelPage(Object& list, const Store& store, int firstLevel, int openSprite, int screenHeight,
                   const LevelEntrySetter& entry);

}  // namespace fd
