// The paint of the moped in use and the older colour shop: the four paint
// numbers and where they are saved, what a paint job and an older colour
// cost, and buying them. Every purchase is one store change, so a game
// stopped half-way keeps the old paint and the coins, or the new paint and
// the smaller balance.
//
// Areas: 0 body, 1 rim 1, 2 rim 2, 3 chassis. Paint number p >= 1 is palette
// entry p - 1; when a moped is dressed, 0 and 1 keep its own materials.
#pragma once
#include <array>

namespace fd {

class Store;

enum class PaintArea { Body = 0, Rim1 = 1, Rim2 = 2, Chassis = 3 };
constexpr PaintArea kPaintAreas[] = {PaintArea::Body, PaintArea::Rim1, PaintArea::Rim2, PaintArea::Chassis};

// The label the moped templates give the objects of an area: "body",
// "rim1", "rim", "chassis".
const char* paintAreaLabel(PaintArea area);
// The saved key number of an area: body 1, chassis 2, rim 1 3, rim 2 4
// ("usedcolor" + it, "mopocolor" + it + "inslot" + slot).
int paintKeyNumber(PaintArea area);

// The four paint numbers, indexed by area.
struct PaintNumbers {
    std::array<int, 4> byArea{};
    int& operator[](PaintArea a) { return byArea[static_cast<size_t>(a)]; }
    int operator[](PaintArea a) const { return byArea[static_cast<size_t>(a)]; }
    bool operator==(const PaintNumbers& o) const { return byArea == o.byArea; }
};
PaintNumbers paintInUse(const Store& store);
PaintNumbers paintInSlot(const Store& store, int slot);
// Whether loading paints an area with this number (else the moped's own
// materials stay).
inline bool paintNumberApplies(int number) { return number >= 2; }

// What a paint job costs with moped `moped` in use: 500 coins a moped number.
int paintJobPrice(int moped);

enum class PaintPurchase {
    Bought,        // coins paid, the four numbers saved
    ShortOfCoins,  // nothing written
    NotSaved,      // the store refused the change: nothing of it was kept
};
// Saves the four paint numbers and pays `price`, once, whatever changed.
// `coinsAfter` gets the balance after the purchase (or the unchanged one).
PaintPurchase buyPaintJob(Store& store, const PaintNumbers& paint, int price, int& coinsAfter);
// Clears the four paint numbers of the moped in use (its own materials again).
void clearPaintInUse(Store& store);

// ---- the older colour shop ----

constexpr int kOlderColours = 11;  // colours 1 to 11; 12 picks none
// The price of older colour `colour` on moped `moped`; a colour of 12 or
// more (or below 1) leaves the area's price as it was (`unchanged`).
int olderColourPrice(int moped, int colour, int unchanged);
// The older shop's choice: colours of body, rims and chassis and the
// moped they are for.
struct OlderColours {
    int moped = 0;
    int body = 0, rim = 0, chassis = 0;
};
OlderColours olderColoursOf(const Store& store, int moped);
// Pays `charge` and saves the three colours and "mopo" in one change; false
// (nothing written) when the balance is short or the store refused it.
bool buyOlderColours(Store& store, const OlderColours& colours, int charge);

}  // namespace fd
