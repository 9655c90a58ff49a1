// The installation's own backend identifier: 32 random hexadecimal digits
// from the system's random source (not the game's seeded draws, so two
// installations started with the same seed still get two accounts), made
// at the first need and kept in the store.
#pragma once
#include <string>

namespace fd {

class Store;

std::string installationId(Store& store);
// 32 hexadecimal digits from the system's random source.
std::string randomHexId();

}  // namespace fd
