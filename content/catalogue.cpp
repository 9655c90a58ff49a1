/*
 * Turns catalogue JSON into a checked list of moped entries and keeps the game's own copy for the
 * rest of the run. Text and file input share one reader, which stops at the first bad entry and
 * hands over the list once every entry has passed. The game's copy is loaded on first demand, and
 * the lookup by moped number goes through it, so a lookup can itself trigger the load.
 */
#include "content/catalogue.hpp"

#include "content/game_data.hpp"
#include "content/json_document.hpp"
#include "content/json_fields.hpp"

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>

namespace fd {
namespace {

using nlohmann::json;

bool readEntry(const std::string& file, const json& e, size_t index, CatalogueEntry& out, std::string& error) {
    std::string where = "entry " + std::to_string(index);
    if (!e.is_object()) {
        error = file + ": " + where + ": expected an object, found " + foundValue(e);
        return false;
    }
    // The number joins the location before the field reader is built, so messages about a later
    // field can say "entry 4 (mopo5)". A missing or non-integer number is left for the reader to
    // refuse.
    auto num = e.find("mopo");
    if (num != e.end() && num->is_number_integer()) where += " (mopo" + std::to_string(num->get<long long>()) + ")";
    JsonFieldReader r{file, e, where, error};
    constexpr long long kFigureMax = 1000;
    // The chain stops at the first field that fails, so the error describes that field.
    return r.whole("mopo", out.mopo, 1, 999) && r.text("namee", out.namee) &&
           r.text("motortypetext", out.motortypetext) && r.whole("prize", out.prize, 0, INT_MAX) &&
           r.whole("horsepower", out.horsepower, 1, 10000) && r.whole("weight", out.weight, 1, 10000) &&
           r.whole("classtype", out.classtype, 0, 100) && r.whole("speed", out.speed, 1, kFigureMax) &&
           r.whole("acc", out.acc, 1, kFigureMax) && r.whole("wheelie", out.wheelie, 0, kFigureMax) &&
           r.whole("grip", out.grip, 1, kFigureMax) &&
           r.whole("durability", out.durability, 1, kFigureMax);
}

bool readCatalogue(const json& doc, const std::string& file, Catalogue& out, std::string& error) {
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so
    // contains() has to come before the lookups.
    if (!doc.is_object() || !doc.contains("mopeds") || !doc["mopeds"].is_array() || doc["mopeds"].empty()) {
        error = file + ": field \"mopeds\": expected a non-empty list of moped entries";
        return false;
    }
    Catalogue result;
    const json& list = doc["mopeds"];
    for (size_t i = 0; i < list.size(); ++i) {
        CatalogueEntry e;
        if (!readEntry(file, list[i], i, e, error)) return false;
        // Entry 2 must carry number 3; a gap, a repeat or a swapped pair fails here. With the 999
        // limit on the number, a list can hold at most 999 entries.
        if (e.mopo != static_cast<int>(i) + 1) {
            error = file + ": entry " + std::to_string(i) + " (mopo" + std::to_string(e.mopo) +
                    "): field \"mopo\": expected " + std::to_string(i + 1) +
                    " (moped numbers run 1, 2, 3 ... in order)";
            return false;
        }
        result.push_back(std::move(e));
    }
    // The list is handed over at the end, so a refused document leaves the caller's catalogue as
    // it was.
    out = std::move(result);
    return true;
}

}  // namespace

bool parseCatalogue(const std::string& text, const std::string& file, Catalogue& out, std::string& error) {
    json doc;
    return parseJsonDocument(text, file, doc, error) && readCatalogue(doc, file, out, error);
}

bool loadCatalogueFile(const std::string& path, Catalogue& out, std::string& error) {
    json doc;
    return loadJsonDocument(path, doc, error) && readCatalogue(doc, path, out, error);
}

namespace {
std::optional<Catalogue>& loadedCatalogue() {
    static std::optional<Catalogue> cat;
    return cat;
}
}  // namespace

bool loadGameCatalogue(std::string& error) {
    // After a success the file is not read again; after a failure the slot is still empty, so the
    // next call tries again.
    if (loadedCatalogue()) return true;
    Catalogue c;
    if (!loadCatalogueFile(dataFile("catalogue.json"), c, error)) return false;
    loadedCatalogue() = std::move(c);
    return true;
}

const Catalogue& gameCatalogue() {
    // The dereference below relies on this call not returning when the load fails.
    loadGameDataOrExit(loadGameCatalogue);
    return *loadedCatalogue();
}

const CatalogueEntry* catalogueEntry(int n) {
    const Catalogue& c = gameCatalogue();
    // Moped 1 is index 0; 0, negative numbers and size + 1 give nullptr.
    if (n < 1 || n > static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<size_t>(n) - 1];
}

}  // namespace fd
