// The moped catalogue loader on any text: entries in moped-number order
// with figures in range, or one short message naming the file.
#include <cstdint>
#include <string>

#include "content/catalogue.hpp"
#include "fuzz/message_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fd::Catalogue catalogue;
    std::string error;
    if (!fd::parseCatalogue(text, "catalogue.json", catalogue, error)) {
        fdfuzz::checkMessage(error);
        fdfuzz::check(error.rfind("catalogue.json: ", 0) == 0, "the message starts with the file");
        fdfuzz::check(catalogue.empty(), "a refused file leaves the catalogue as it was");
        return 0;
    }
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const fd::CatalogueEntry& e = catalogue[i];
        fdfuzz::check(e.mopo == static_cast<int>(i) + 1, "moped numbers run 1, 2, 3 ...");
        fdfuzz::check(!e.namee.empty() && e.speed >= 1 && e.speed <= 1000, "figures are in range");
    }
    return 0;
}
