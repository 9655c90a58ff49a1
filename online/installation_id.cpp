/*
 * Makes the installation's identifier on first need and returns the stored one afterwards.
 */
#include "online/installation_id.hpp"

#include <random>

#include "state/save_keys.hpp"

namespace fd {

std::string randomHexId() {
    static const char* hex = "0123456789abcdef";
    std::random_device source;
    std::string id;
    while (id.size() < 32) {
        // Each draw yields up to 8 digits, lowest four bits first: 0x12345678 adds "87654321".
        unsigned v = source();
        for (int k = 0; k < 8 && id.size() < 32; ++k, v >>= 4) id += hex[v & 15];
    }
    return id;
}

std::string installationId(Store& store) {
    std::string id = keys::installationId.get(store);
    if (id.size() < 16) {
        id = randomHexId();
        keys::installationId.set(store, id);
    }
    return id;
}

}  // namespace fd
