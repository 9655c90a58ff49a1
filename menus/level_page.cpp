/*
 * Reads one page of challenge states from the store and writes them onto the rows of a list
 * object. levelPage gathers the states without touching the scene; fillLevelPage applies them and
 * counts the won rows for levelListDrop.
 */
#include "menus/level_page.hpp"

#include <string>

#include "engine/object.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"

namespace fd {

std::vector<LevelRow> levelPage(const Store& st, int first) {
    std::vector<LevelRow> rows;
    rows.reserve(kLevelPageRows);
    for (int r = 0; r < kLevelPageRows; ++r) {
        LevelRow row;
        row.level = first + r;
        row.won = keys::challengeWon(row.level).get(st) == 1;
        // A won challenge is never also open, even if both keys are stored as 1.
        row.open = !row.won && keys::challengeOpen(row.level).get(st) == 1;
        rows.push_back(row);
    }
    return rows;
}

// The division is integer and comes first: height 720 gives 25 per row, so 3 won rows make 75.
int levelListDrop(int wonRows, int screenHeight) { return wonRows * (screenHeight / 28); }

void fillLevelPage(Object& list, const Store& st, int first, int openSprite, int screenHeight,
                   const LevelEntrySetter& entry) {
    int won = 0;
    const std::vector<LevelRow> rows = levelPage(st, first);
    for (size_t r = 0; r < rows.size(); ++r) {
        Object* row = list.child(r);
        if (!row) break;
        if (Object* number = row->child(2))
            if (auto* t = number->get<UiText>()) t->text = std::to_string(r + 1);
        if (entry) entry(*row, rows[r]);
        if (rows[r].won) {
            ++won;
        } else if (rows[r].open) {
            if (Object* mark = row->child(1))
                if (auto* img = mark->get<UiImage>()) img->sprite = openSprite;
        }
    }
    Vec3 p = list.localPosition();
    p.y -= static_cast<float>(levelListDrop(won, screenHeight));
    list.setLocalPosition(p);
}

}  // namespace fd
