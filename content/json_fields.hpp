// Reads the fields of one entry of a data file, naming the file, the entry
// and the field when one is missing or wrong.
#pragma once
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "content/text_file.hpp"

namespace fd {

// What a wrong value is, for a message: its kind, and for a number, a word
// or a text a short excerpt (a list or an object is never written out).
inline std::string foundValue(const nlohmann::json& v) {
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    if (v.is_string()) return "the text " + quotedExcerpt(v.get_ref<const std::string&>());
    return excerpt(v.dump());
}

struct JsonFieldReader {
    const std::string& file;
    const nlohmann::json& entry;
    std::string where;  // "entry 3 (mopo3)", "world code 12"
    std::string& error;

    bool fail(const std::string& field, const std::string& problem) const {
        error = file + ": " + where + ": field \"" + field + "\": " + problem;
        return false;
    }
    bool whole(const char* field, int& out, long long min, long long max) const {
        auto it = entry.find(field);
        if (it == entry.end()) return fail(field, "missing");
        if (!it->is_number_integer()) return fail(field, "expected a whole number, found " + foundValue(*it));
        const bool huge = it->is_number_unsigned() && it->get<unsigned long long>() > 9223372036854775807ULL;
        long long v = huge ? max : it->get<long long>();
        if (huge || v < min || v > max)
            return fail(field, foundValue(*it) + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }
    bool number(const char* field, float& out, double min, double max) const {
        auto it = entry.find(field);
        if (it == entry.end()) return fail(field, "missing");
        if (!it->is_number()) return fail(field, "expected a number, found " + foundValue(*it));
        double v = it->get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            return fail(field, foundValue(*it) + " is outside " + nlohmann::json(min).dump() + " .. " + nlohmann::json(max).dump());
        out = static_cast<float>(v);
        return true;
    }
    bool text(const char* field, std::string& out) const {
        auto it = entry.find(field);
        if (it == entry.end()) return fail(field, "missing");
        if (!it->is_string() || it->get<std::string>().empty())
            return fail(field, "expected a non-empty text, found " + foundValue(*it));
        out = it->get<std::string>();
        return true;
    }
};

}  // namespace fd
