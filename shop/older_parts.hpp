// The older per-moped parts menu: six categories with stages 1 to 5 kept
// per moped number, each stage paid once per moped. Stage 1 is free; an
// unpaid stage 2 to 5 costs 5000 x (moped + 1).
#pragma once
#include <array>

#include "state/save_keys.hpp"

namespace fd {

class Store;

constexpr int kOlderParts = 6;  // in the order of keys::OlderPart
constexpr int kOlderStages = 5;

// The category of a stage button's number: 0 rims, 1 exhaust, 2 brake,
// 3 suspension, 4 turbo, 5 nitro; any other number is the exhaust.
keys::OlderPart olderPartOfButton(int category);
// The row of "partsmenu" that holds a category's stage buttons.
int olderPartRow(keys::OlderPart p);
// What choosing `stage` costs on moped `moped`.
int olderStagePrice(int moped, int stage, bool paid);
// The highest of stages 5, 4, 3 and 2 paid for moped n, or 0.
int highestPaidOlderStage(const Store& store, int n, keys::OlderPart p);

enum class OlderPartsSave { Saved, ShortOfCoins, NotSaved };
// Pays `total` and keeps the chosen stages of moped n, each marked paid,
// with "mopo" = n, in one store change. `coinsAfter` gets the balance.
OlderPartsSave saveOlderParts(Store& store, int n, const std::array<int, kOlderParts>& stages, long long total,
                              int& coinsAfter);

}  // namespace fd
