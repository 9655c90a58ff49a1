/*
 * Turns the opponents' JSON text into checked entries and spreads them into the per-code arrays of
 * an Opponent. Text goes first through a strict flat reader; whatever that refuses goes through
 * the full JSON document, which is the path that words the errors. Both readers fill a local table
 * and move it out only when every entry has passed, so a failed read leaves the caller's table as
 * it was. The game's own table is loaded once, after the catalogue, and kept in a function static.
 */
#include "content/opponent_tables.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/catalogue.hpp"
#include "content/game_data.hpp"
#include "content/json_document.hpp"
#include "content/json_fields.hpp"
#include "content/json_flat_list.hpp"
#include "modes/opponent.hpp"

namespace fd {

namespace {
using nlohmann::json;

// The world codes that must have an entry.
std::vector<int> requiredCodes() {
    // Codes 401 to 998 are not required: forWorld gives them the entry of a lower code.
    std::vector<int> v;
    for (int w = 1; w <= 400; ++w) v.push_back(w);
    v.push_back(999);
    return v;
}

// The first required world code without an entry in entries that rise by
// world code; 0 when every one has its entry.
int firstMissingCode(const std::vector<OpponentEntry>& rising) {
    // Each lookup is a binary search, so the entries must already be sorted by world code. With 1
    // to 399 and then 401, the search for 400 lands on 401, which differs, and 400 is returned.
    // Since required codes start at 1, 0 is free to mean that none is missing.
    for (int w : requiredCodes()) {
        auto it = std::lower_bound(rising.begin(), rising.end(), w,
                                   [](const OpponentEntry& e, int code) { return e.world < code; });
        if (it == rising.end() || it->world != w) return w;
    }
    return 0;
}
}  // namespace

const OpponentEntry& OpponentTables::forWorld(int w) const {
    // With no entries the reference must still point at something that outlives the call, hence
    // the static default entry.
    static const OpponentEntry none{};
    if (entries.empty()) return none;
    const OpponentEntry* best = &entries.front();
    // The last entry not above w wins, which is the nearest lower one only while the codes rise.
    // With entries 1 to 400 and 999, code 700 gets entry 400; code 0 matches none and keeps the
    // first.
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
        // Errors name the entry by its index until a whole-number world code is found, and by that
        // code from then on.
        std::string where = "entry " + std::to_string(i);
        if (!e.is_object()) {
            error = file + ": " + where + ": expected an object";
            return false;
        }
        if (e.contains("world") && e["world"].is_number_integer())
            where = "world code " + std::to_string(e["world"].get<long long>());
        JsonFieldReader r{file, e, where, error};
        OpponentEntry o;
        // The chain stops at the first field that fails. The moped limit is kept at 1 or more so
        // that the range stays valid even with a count of 0.
        if (!r.whole("world", o.world, 1, 999) || !r.number("reaction", o.reaction, 0.01, 3) ||
            !r.number("maxspeed", o.maxspeed, 11, 1000) || !r.number("acceleration", o.acceleration, 0.01, 1000) ||
            !r.whole("enemybiketype", o.enemybiketype, 1, std::max(1, mopeds)) || !r.whole("color", o.color, 0, 255) ||
            !r.whole("rims", o.rims, 0, 4) || !r.whole("chasis", o.chasis, 0, 2) || !r.whole("nitro", o.nitro, 0, 4))
            return false;
        // Equal codes are refused as well as falling ones, so each code has at most one entry and
        // the binary search in firstMissingCode can be trusted.
        if (!t.entries.empty() && o.world <= t.entries.back().world) {
            error = file + ": " + where + ": field \"world\": world codes must rise from entry to entry";
            return false;
        }
        t.entries.push_back(o);
    }
    if (const int w = firstMissingCode(t.entries)) {
        error = file + ": world code " + std::to_string(w) + ": field \"world\": no entry for this world code";
        return false;
    }
    out = std::move(t);
    return true;
}

// The plain file as the game ships it, read without a JSON document: every
// entry holds each field once as a number in range, the world codes rise
// and cover every challenge. Anything else answers false and the file is
// read again through the document, which names what is wrong.
bool readPlainOpponents(const std::string& text, int mopeds, OpponentTables& out) {
    JsonFlatList list;
    if (text.size() > kJsonFileMax || !readJsonFlatList(text, "opponents", list)) return false;
    OpponentTables t;
    t.entries.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // The field table is rebuilt for each entry because it points into this entry's o and
        // holds its seen flags. Exactly one of whole and number is set, and that choice decides
        // how the value is read.
        OpponentEntry o;
        // The same fields and ranges as readOpponents checks.
        struct Field {
            std::string_view name;
            int* whole;
            float* number;
            double min, max;
            bool seen;
        } fields[] = {
            {"world", &o.world, nullptr, 1, 999, false},
            {"reaction", nullptr, &o.reaction, 0.01, 3, false},
            {"maxspeed", nullptr, &o.maxspeed, 11, 1000, false},
            {"acceleration", nullptr, &o.acceleration, 0.01, 1000, false},
            {"enemybiketype", &o.enemybiketype, nullptr, 1, static_cast<double>(std::max(1, mopeds)), false},
            {"color", &o.color, nullptr, 0, 255, false},
            {"rims", &o.rims, nullptr, 0, 4, false},
            {"chasis", &o.chasis, nullptr, 0, 2, false},
            {"nitro", &o.nitro, nullptr, 0, 4, false},
        };
        for (const JsonFlatField* f = list.begin(i); f != list.end(i); ++f) {
            Field* field = nullptr;
            for (Field& c : fields)
                if (f->key == c.name) field = &c;
            if (!field) continue;  // a field the game does not read
            // A repeated field is left to the document reader rather than settled here.
            if (field->seen) return false;
            field->seen = true;
            if (field->whole) {
                long long v = 0;
                // The range is checked on the wide value, before the cast to int could cut it
                // down.
                if (!flatWhole(*f, v) || v < field->min || v > field->max) return false;
                *field->whole = static_cast<int>(v);
            } else {
                double v = 0;
                if (!flatNumber(*f, v) || v < field->min || v > field->max) return false;
                *field->number = static_cast<float>(v);
            }
        }
        // A field left out would otherwise pass unnoticed with its default, such as color 0, which
        // is within range.
        for (const Field& c : fields)
            if (!c.seen) return false;
        if (!t.entries.empty() && o.world <= t.entries.back().world) return false;
        t.entries.push_back(o);
    }
    if (firstMissingCode(t.entries)) return false;
    out = std::move(t);
    return true;
}

// Empty until loadGameOpponents succeeds. Being a function static, it is created on first use and
// does not depend on the start order of other globals.
std::optional<OpponentTables>& loadedOpponents() {
    static std::optional<OpponentTables> tables;
    return tables;
}
}  // namespace

bool parseOpponentsDocument(const std::string& text, const std::string& file, int mopeds, OpponentTables& out,
                            std::string& error) {
    json doc;
    return parseJsonDocument(text, file, doc, error) && readOpponents(doc, file, mopeds, out, error);
}

bool parseOpponents(const std::string& text, const std::string& file, int mopeds, OpponentTables& out,
                    std::string& error) {
    // The flat reader has no error parameter, so its refusal leaves no message behind when the
    // document reader then accepts the text.
    return readPlainOpponents(text, mopeds, out) || parseOpponentsDocument(text, file, mopeds, out, error);
}

bool loadOpponentsFile(const std::string& path, int mopeds, OpponentTables& out, std::string& error) {
    std::string text;
    return readJsonText(path, text, error) && parseOpponents(text, path, mopeds, out, error);
}

bool loadGameOpponents(std::string& error) {
    // A failed load stores nothing, so a later call tries again; after a success the files are not
    // read a second time.
    if (loadedOpponents()) return true;
    // The catalogue has to come first, as its size is the upper limit for enemybiketype below.
    if (!loadGameCatalogue(error)) return false;
    OpponentTables t;
    if (!loadOpponentsFile(dataFile("opponents.json"), static_cast<int>(gameCatalogue().size()), t, error))
        return false;
    loadedOpponents() = std::move(t);
    return true;
}

const OpponentTables& gameOpponents() {
    loadGameDataOrExit(loadGameOpponents);
    // The dereference needs a filled table, so it depends on loadGameDataOrExit not returning
    // after a failed load.
    return *loadedOpponents();
}

void fillOpponentTables(Opponent& e, const OpponentTables& t) {
    constexpr int kCodes = 999;
    // assign also overwrites what the arrays held before, so filling the same Opponent twice
    // leaves nothing of the first tables.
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
        // After the loop above, next - 1 is the last entry not above w, the same one forWorld
        // would find. When w lies below the first code, or there are no entries, next is still 0
        // and forWorld supplies the first entry or the default.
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
