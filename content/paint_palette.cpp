/*
 * Turns the palette's JSON text into a checked list of paints and keeps the game's own copy for
 * the whole run. Text and file loading meet in readPalette, which passes each entry to readEntry
 * and stops at the first fault with a message saying where it is. The caller's list is written
 * only after every entry has passed. The game's palette is loaded on first need and not replaced
 * afterwards, so references to it and the colour list taken from it stay valid.
 */
#include "content/paint_palette.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "content/game_data.hpp"
#include "content/json_document.hpp"
#include "content/json_fields.hpp"

namespace fd {
namespace {

using nlohmann::json;

constexpr size_t kNameMax = 24;  // what a palette button has room for

// The value of one hex digit in either case, or -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" into an opaque colour.
bool readColour(const JsonFieldReader& r, Color& out) {
    auto it = r.entry.find("colour");
    if (it == r.entry.end()) return r.fail("colour", "missing");
    // Null when the value is not a string; `ok` then turns false before the pointer is used.
    const std::string* s = it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    bool ok = s && s->size() == 7 && (*s)[0] == '#';
    float channel[3] = {};
    // Digits 1-2, 3-4 and 5-6 are red, green and blue: "#FF8000" gives 255, 128 and 0, so 1, about
    // 0.502 and 0. A bad digit ends the loop, and `out` is left as it was.
    for (int c = 0; ok && c < 3; ++c) {
        const int hi = hexDigit((*s)[size_t(1 + 2 * c)]), lo = hexDigit((*s)[size_t(2 + 2 * c)]);
        ok = hi >= 0 && lo >= 0;
        channel[c] = float(hi * 16 + lo) / 255.0f;
    }
    if (!ok) return r.fail("colour", "expected a colour written \"#RRGGBB\", found " + foundValue(*it));
    out = {channel[0], channel[1], channel[2], 1};
    return true;
}

bool readEntry(const std::string& file, const json& e, size_t index, Paint& out, std::string& error) {
    std::string where = "entry " + std::to_string(index);
    if (!e.is_object()) {
        error = file + ": " + where + ": expected an object, found " + foundValue(e);
        return false;
    }
    auto num = e.find("paint");
    // The position alone names an entry until its paint number is known to be an integer. This
    // comes before the reader is made so that its messages carry both.
    if (num != e.end() && num->is_number_integer()) where += " (paint " + std::to_string(num->get<long long>()) + ")";
    JsonFieldReader r{file, e, where, error};
    std::string finish;
    // The chain stops at the first field that fails, so the error is about that one.
    if (!r.whole("paint", out.number, 1, kPaletteMax) || !r.text("name", out.name) || !readColour(r, out.colour) ||
        !r.text("finish", finish))
        return false;
    if (out.name.size() > kNameMax)
        return r.fail("name", quotedExcerpt(out.name) + " is longer than " + std::to_string(kNameMax) + " characters");
    if (finish == "metallic") out.finish = PaintFinish::Metallic;
    else if (finish == "matt") out.finish = PaintFinish::Matt;
    else return r.fail("finish", "expected \"metallic\" or \"matt\", found " + quotedExcerpt(finish));
    // Ties the number to the place in the list: entry 0 must be paint 1. Gaps, duplicates and
    // swapped entries all fail here, which is what lets other code index by number - 1.
    if (out.number != static_cast<int>(index) + 1)
        return r.fail("paint", "expected " + std::to_string(index + 1) + " (paint numbers run 1, 2, 3 ... in order)");
    return true;
}

bool readPalette(const json& doc, const std::string& file, PaintPalette& out, std::string& error) {
    // The key is checked before it is read, because operator[] on a const json object must not be
    // given a missing key.
    if (!doc.is_object() || !doc.contains("paints") || !doc["paints"].is_array() || doc["paints"].empty()) {
        error = file + ": field \"paints\": expected a non-empty list of paints";
        return false;
    }
    const json& list = doc["paints"];
    if (list.size() > static_cast<size_t>(kPaletteMax)) {
        error = file + ": field \"paints\": " + std::to_string(list.size()) + " paints, but the paint menu has room for " +
                std::to_string(kPaletteMax);
        return false;
    }
    PaintPalette result;
    for (size_t i = 0; i < list.size(); ++i) {
        Paint p;
        if (!readEntry(file, list[i], i, p, error)) return false;
        result.push_back(std::move(p));
    }
    out = std::move(result);
    return true;
}

// Empty until loadGamePalette succeeds. Being a local static, it is ready whenever the first
// caller asks.
std::optional<PaintPalette>& loadedPalette() {
    static std::optional<PaintPalette> palette;
    return palette;
}

}  // namespace

bool parsePalette(const std::string& text, const std::string& file, PaintPalette& out, std::string& error) {
    json doc;
    return parseJsonDocument(text, file, doc, error) && readPalette(doc, file, out, error);
}

bool loadPaletteFile(const std::string& path, PaintPalette& out, std::string& error) {
    json doc;
    return loadJsonDocument(path, doc, error) && readPalette(doc, path, out, error);
}

// A failed load stores nothing, so a later call reads the file again.
bool loadGamePalette(std::string& error) {
    if (loadedPalette()) return true;
    PaintPalette p;
    if (!loadPaletteFile(dataFile("palette.json"), p, error)) return false;
    loadedPalette() = std::move(p);
    return true;
}

const PaintPalette& gamePalette() {
    loadGameDataOrExit(loadGamePalette);
    // Reached only with a palette in place, as a failed load ends the program on the line before.
    return *loadedPalette();
}

const std::vector<Color>& paintPalette() {
    // Built once on first use and shared from then on.
    static const std::vector<Color> colours = [] {
        std::vector<Color> c;
        for (const Paint& p : gamePalette()) c.push_back(p.colour);
        return c;
    }();
    return colours;
}

}  // namespace fd
