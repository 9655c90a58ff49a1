// Reads the fields of one entry of a data file, naming the file, the entry
// and the field when one is missing or wrong.
#pragma once
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace fd {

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
        if (!it->is_number_integer()) return fail(field, "expected a whole number, found " + it->dump());
        long long v = it->get<long long>();
        if (v < min || v > max)
            return fail(field, std::to_string(v) + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }
    bool number(const char* field, float& out, double min, double max) const {
        auto it = entry.find(field);
        if (it == entry.end()) return fail(field, "missing");
        if (!it->is_number()) return fail(field, "expected a number, found " + it->dump());
        double v = it->get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            return fail(field, it->dump() + " is outside " + nlohmann::json(min).dump() + " .. " + nlohmann::json(max).dump());
        out = static_cast<float>(v);
        return true;
    }
    bool text(const char* field, std::string& out) const {
        auto it = entry.find(field);
        if (it == entry.end()) return fail(field, "missing");
        if (!it->is_string() || it->get<std::string>().empty())
            return fail(field, "expected a non-empty text, found " + it->dump());
        out = it->get<std::string>();
        return true;
    }
};

}  // namespace fd
