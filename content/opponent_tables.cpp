#include "content/opponent_tables.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/catalogue.hpp"
#include "content/game_data.hpp"
#include "content/json_document.hpp"
#include "content/json_fields.hpp"
#include "modes/opponent.hpp"

namespace fd {

namespace {
using nlohmann::json;

// The world codes that must have an entry.
std::vector<int> requiredCodes() {
    std::vector<int> v;
    for (int w = 1; w <= 400; ++w) v.push_back(w);
    v.push_back(999);
    return v;
}
}  // namespace

const OpponentEntry& OpponentTables::forWorld(int w) const {
    static const OpponentEntry none{};
    if (entries.empty()) return none;
    const OpponentEntry* best = &entries.front();
    for (const auto& e : entries)
        if (e.world <= w) best = &e;
    return *best;
}

namespace {
bool readOpponents(const json& doc, const std::string& file, int mopeds, OpponentTables& out, std::string& error) {
    if (!doc.is_object() || !doc.contains("opponents") || !doc["opponents"].is_array()) {
        error = file + ": field \"opponents\": expected a list of opponent entries";
        return false;
    }
    OpponentTables t;
    for (size_t i = 0; i < doc["opponents"].size(); ++i) {
        const json& e = doc["opponents"][i];
        std::string where = "entry " + std::to_string(i);
        if (!e.is_object()) {
            error = file + ": " + where + ": expected an object";
            return false;
        }
        if (e.contains("world") && e["world"].is_number_integer())
            where = "world code " + std::to_string(e["world"].get<long long>());
        JsonFieldReader r{file, e, where, error};
        OpponentEntry o;
        if (!r.whole("world", o.world, 1, 999) || !r.number("reaction", o.reaction, 0.01, 3) ||
            !r.number("maxspeed", o.maxspeed, 11, 1000) || !r.number("acceleration", o.acceleration, 0.01, 1000) ||
            !r.whole("enemybiketype", o.enemybiketype, 1, std::max(1, mopeds)) || !r.whole("color", o.color, 0, 255) ||
            !r.whole("rims", o.rims, 0, 4) || !r.whole("chasis", o.chasis, 0, 2) || !r.whole("nitro", o.nitro, 0, 4))
            return false;
        if (!t.entries.empty() && o.world <= t.entries.back().world) {
            error = file + ": " + where + ": field \"world\": world codes must rise from entry to entry";
            return false;
        }
        t.entries.push_back(o);
    }
    for (int w : requiredCodes()) {
        bool found = std::any_of(t.entries.begin(), t.entries.end(), [w](const OpponentEntry& e) { return e.world == w; });
        if (!found) {
            error = file + ": world code " + std::to_string(w) + ": field \"world\": no entry for this world code";
            return false;
        }
    }
    out = std::move(t);
    return true;
}

std::optional<OpponentTables>& loadedOpponents() {
    static std::optional<OpponentTables> tables;
    return tables;
}
}  // namespace

bool parseOpponents(const std::string& text, const std::string& file, int mopeds, OpponentTables& out,
                    std::string& error) {
    json doc;
    return parseJsonDocument(text, file, doc, error) && readOpponents(doc, file, mopeds, out, error);
}

bool loadOpponentsFile(const std::string& path, int mopeds, OpponentTables& out, std::string& error) {
    json doc;
    return loadJsonDocument(path, doc, error) && readOpponents(doc, path, mopeds, out, error);
}

bool loadGameOpponents(std::string& error) {
    if (loadedOpponents()) return true;
    if (!loadGameCatalogue(error)) return false;
    OpponentTables t;
    if (!loadOpponentsFile(dataFile("opponents.json"), static_cast<int>(gameCatalogue().size()), t, error))
        return false;
    loadedOpponents() = std::move(t);
    return true;
}

const OpponentTables& gameOpponents() {
    loadGameDataOrExit(loadGameOpponents);
    return *loadedOpponents();
}

void fillOpponentTables(Opponent& e, const OpponentTables& t) {
    constexpr int kCodes = 999;
    auto resize = [](auto& v) { v.assign(kCodes, {}); };
    resize(e.reactions), resize(e.topSpeeds), resize(e.accelerations);
    resize(e.mopeds), resize(e.paints), resize(e.rims), resize(e.chassis), resize(e.nitros);
    // Entries that rise by world code (as the loader makes them) are walked
    // once; any other order asks forWorld for each code.
    const bool rising = std::adjacent_find(t.entries.begin(), t.entries.end(), [](const OpponentEntry& a, const OpponentEntry& b) {
                            return a.world >= b.world;
                        }) == t.entries.end();
    size_t next = 0;  // the first entry above the code
    for (int w = 1; w <= kCodes; ++w) {
        while (rising && next < t.entries.size() && t.entries[next].world <= w) ++next;
        const OpponentEntry& o = rising && next > 0 ? t.entries[next - 1] : t.forWorld(w);
        size_t i = static_cast<size_t>(w - 1);
        e.reactions[i] = o.reaction;
        e.topSpeeds[i] = o.maxspeed;
        e.accelerations[i] = o.acceleration;
        e.mopeds[i] = o.enemybiketype;
        e.paints[i] = o.color;
        e.rims[i] = o.rims;
        e.chassis[i] = o.chasis;
        e.nitros[i] = o.nitro;
    }
}

}  // namespace fd
