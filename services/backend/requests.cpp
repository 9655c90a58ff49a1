/*
 * Turns untrusted request text into checked values, or throws the ApiError that the server answers
 * with. A body goes through parseObject first; the field readers then check types, and the checked
 * functions build on them to enforce sizes, characters and ranges. They return a result only when
 * the whole input passes, so a caller never stores half of a refused request. The only shared
 * state is the constant rule lists, so calls need no lock.
 */
#include "services/backend/requests.hpp"

#include <charconv>

namespace backend {

// Both answer 400: bad_request is for input of the wrong shape or type, invalid_value for
// well-formed input whose content is refused.
ApiError badRequest(const std::string& message) { return ApiError(400, "bad_request", message); }
ApiError invalidValue(const std::string& message) { return ApiError(400, "invalid_value", message); }

// Both bounds are accepted values. For time4 a ride of 12.5 s arrives as -12500 and fits, while
// -2999 is above the highest value and is refused.
const std::vector<StatisticRule>& statisticRules() {
    // The fastest moped of the catalogue runs the quarter mile in a little
    // over 5 s; nothing on 50 cc does it in 3 s, or the eighth in 2 s. The
    // slowest accepted time is an hour, well above the 666 s a new player
    // starts with.
    static const std::vector<StatisticRule> rules = {
        {"time4", -3'600'000, -3'000},
        {"time8", -3'600'000, -2'000},
        {"manual", -3'600'000, -3'000},
        {"howmanyonlinewins", 0, 1'000'000},
    };
    return rules;
}

const std::vector<StatisticRule>& checkedStatisticRules() {
    // Times a replay of their run gave, listed apart; only a checked run
    // puts a value in them.
    static const std::vector<StatisticRule> rules = {
        {"time4_verified", -3'600'000, -3'000},
        {"time8_verified", -3'600'000, -2'000},
    };
    return rules;
}

// Searches both lists, so the names of checked times pass here too; a caller that takes values
// straight from a player must refuse those itself. The reference stays good after the call, since
// the lists are static and never change.
const StatisticRule& statisticRule(const std::string& name) {
    for (const auto* list : {&statisticRules(), &checkedStatisticRules()})
        for (const auto& rule : *list) {
            if (name == rule.name) return rule;
        }
    throw invalidValue("unknown statistic");
}

// Takes one code point per turn: the lead byte tells how many bytes follow and gives the top bits,
// and each following byte adds six more. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            // Leads 0xc0 and 0xc1 are left out because they could only start overlong forms; a
            // stray continuation byte falls through to the refusal as well.
            extra = 1;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text. For the two
        // bytes e2 82, extra is 2 and 0 + 2 reaches the size, so the cut sequence is refused
        // before it is read.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // For e2 82 ac the code goes from 2 to 130 to 8364, which is U+20AC.
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10ffff ||
            (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, one per code point. That holds only for valid
// text, so isValidUtf8 has to come first.
size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++count;
    }
    return count;
}

nlohmann::json parseObject(const std::string& body) {
    // The false turns off the parser's exceptions; a syntax error comes back as a discarded value,
    // which must be tested before anything else is asked of it.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw badRequest("the body is not valid JSON");
    if (!parsed.is_object()) throw badRequest("the body is not a JSON object");
    return parsed;
}

std::string stringField(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_string()) throw badRequest(std::string("\"") + field + "\" must be a string");
    return it->get<std::string>();
}

// Only an absent field takes the fallback; a null or a number in its place is refused.
bool boolField(const nlohmann::json& object, const char* field, bool fallback) {
    auto it = object.find(field);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw badRequest(std::string("\"") + field + "\" must be true or false");
    return it->get<bool>();
}

// Goes by the JSON type, not the amount: 5 is taken, 5.0 and "5" are refused.
int64_t integerField(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer()) {
        throw badRequest(std::string("\"") + field + "\" must be a whole number");
    }
    // The parser keeps large positive numbers as unsigned. Without this test one above INT64_MAX
    // would turn negative in the conversion below.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        throw invalidValue(std::string("\"") + field + "\" is out of range");
    }
    return it->get<int64_t>();
}

namespace {
// Looks at single bytes, which is enough for these characters: in UTF-8 each byte of a longer
// sequence is 0x80 or above and cannot match.
bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

// Keys and names: letters, digits and _ . - only.
bool isPlainName(std::string_view text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// The order matters: the length is counted in code points, which means something only once the
// text is known to be valid UTF-8.
std::string checkedDisplayName(const nlohmann::json& body) {
    std::string name = stringField(body, "display_name");
    if (!isValidUtf8(name)) throw invalidValue("the display name is not valid UTF-8");
    size_t length = utf8Length(name);
    if (length == 0 || length > Limits::kMaxDisplayName) {
        throw invalidValue("the display name must have 1 to 25 characters");
    }
    if (hasControlCharacter(name)) throw invalidValue("the display name has a control character");
    return name;
}

std::map<std::string, std::string> checkedUserData(const nlohmann::json& body) {
    auto it = body.find("data");
    if (it == body.end() || !it->is_object()) throw badRequest("\"data\" must be an object");
    // Bounds the keys of this one request; the total a player keeps is left to the store's
    // setUserData.
    if (it->size() > static_cast<size_t>(Limits::kMaxUserDataKeys)) throw invalidValue("too many keys");
    std::map<std::string, std::string> data;
    for (const auto& [key, value] : it->items()) {
        if (!isPlainName(key, Limits::kMaxKeyLength)) throw invalidValue("a key is empty, too long or has odd characters");
        if (!value.is_string()) throw badRequest("every value must be a string");
        const auto& text = value.get_ref<const std::string&>();
        // Measured in bytes, unlike the display name, which is measured in characters.
        if (text.size() > Limits::kMaxValueBytes) throw invalidValue("a value is too long");
        if (!isValidUtf8(text)) throw invalidValue("a value is not valid UTF-8");
        data[key] = text;
    }
    return data;
}

// The loop runs while begin is at most the size, so text ending in a comma still yields its last
// empty part: "a," gives "a" and "". Empty text gives one empty part, not an empty list.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

// An empty string is refused, because splitCommas makes one empty key of it. Repeated keys are
// kept and count toward the limit.
std::vector<std::string> checkedKeyList(const std::string& commaSeparated) {
    std::vector<std::string> keys = splitCommas(commaSeparated);
    if (keys.size() > static_cast<size_t>(Limits::kMaxUserDataKeys)) throw invalidValue("too many keys");
    for (const auto& key : keys) {
        if (!isPlainName(key, Limits::kMaxKeyLength)) throw invalidValue("a key is empty, too long or has odd characters");
    }
    return keys;
}

// One bad event refuses the whole batch; an empty array is accepted. `nowSeconds` must be in
// seconds, like the events' own times.
std::vector<Event> checkedEvents(const nlohmann::json& body, int64_t nowSeconds) {
    auto it = body.find("events");
    if (it == body.end() || !it->is_array()) throw badRequest("\"events\" must be an array");
    if (it->size() > Limits::kMaxEventsPerBatch) throw invalidValue("too many events in one batch");
    std::vector<Event> events;
    for (const auto& item : *it) {
        if (!item.is_object()) throw badRequest("every event must be an object");
        Event event;
        event.name = stringField(item, "name");
        if (!isPlainName(event.name, Limits::kMaxKeyLength)) throw invalidValue("an event name is empty, too long or has odd characters");
        event.time = integerField(item, "time");
        // Clocks may run ahead by up to a day, so the latest accepted time is nowSeconds + 86400.
        if (event.time < Limits::kEarliestEventTime || event.time > nowSeconds + Limits::kEventClockSlack) {
            throw invalidValue("an event's time is outside the plausible range");
        }
        // An event without params is stored with "{}", so paramsJson is always the text of a JSON
        // object.
        nlohmann::json params = nlohmann::json::object();
        if (auto p = item.find("params"); p != item.end()) {
            if (!p->is_object()) throw badRequest("\"params\" must be an object");
            if (p->size() > Limits::kMaxEventParams) throw invalidValue("too many parameters");
            for (const auto& [key, value] : p->items()) {
                if (!isPlainName(key, Limits::kMaxKeyLength)) throw invalidValue("a parameter name is empty, too long or has odd characters");
                if (value.is_string()) {
                    const auto& text = value.get_ref<const std::string&>();
                    if (text.size() > Limits::kMaxParamText || !isValidUtf8(text)) {
                        throw invalidValue("a parameter's text is too long or not valid UTF-8");
                    }
                } else if (!value.is_number() && !value.is_boolean()) {
                    throw badRequest("a parameter must be a string, a number or a boolean");
                }
            }
            params = *p;
        }
        event.paramsJson = params.dump();
        events.push_back(std::move(event));
    }
    return events;
}

// `present` tells a missing parameter from an empty one: the first gives the fallback, the second
// is refused. The fallback itself is not checked against the range.
int queryInteger(const std::string& text, bool present, int fallback, int lowest, int highest, const char* name) {
    if (!present) return fallback;
    int64_t value = 0;
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be compared too, or
    // "12x" would pass as 12. A number too big for 64 bits sets ec and is refused here.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
        throw badRequest(std::string("\"") + name + "\" must be a whole number");
    }
    // Both bounds are ints, so a value that passes can be narrowed to int without loss.
    if (value < lowest || value > highest) {
        throw invalidValue(std::string("\"") + name + "\" must be from " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
    }
    return static_cast<int>(value);
}

}  // namespace backend
