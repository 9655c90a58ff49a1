// The moped record: the 19 whole numbers that make one moped, kept once for
// the moped in use and once per storage slot: its number, four paint
// numbers, seven part stages and seven part conditions. Moving a moped
// between use and storage moves the whole record.
#pragma once
#include <array>

namespace fd {

class Store;

constexpr int kStorageSlots = 8;

struct MopedRecord {
    int moped = 0;                     // 0 = no moped
    std::array<int, 4> colors{};       // body, chassis, rim 1, rim 2
    std::array<int, 7> stages{};       // part slots 0..6
    std::array<int, 7> conditions{};   // percent, 100 = new

    bool operator==(const MopedRecord&) const = default;
};

// A moped as the shop hands it over: stock parts at 100, the default paint.
MopedRecord newMopedRecord(int moped);

MopedRecord readMopedInUse(const Store& store);
void writeMopedInUse(Store& store, const MopedRecord& r);
// Storage slot 0..7. A slot whose moped number is 0 is empty whatever its
// other values hold.
MopedRecord readStorageSlot(const Store& store, int slot);
void writeStorageSlot(Store& store, int slot, const MopedRecord& r);

}  // namespace fd
