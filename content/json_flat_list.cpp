/*
 * Reads a narrow form of JSON in one forward pass: an outer object in which one member is a list
 * of objects holding only numbers. Scan walks the text and readJsonFlatList drives it; flatWhole
 * and flatNumber turn a field's digits into a value later. Keys and numbers are views into the
 * caller's text, which must therefore outlive the list. Anything outside this form returns false
 * without a message, and the output may then be partly filled.
 */
#include "content/json_flat_list.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fd {

namespace {

// Any 18-digit number fits in a long long, whose limit is about 9.22e18; some with 19 digits do
// not.
constexpr size_t kWholeDigitsMax = 18;

// There is no way back: apart from take, which only tests for a character, a step that returns
// false ends the whole read.
struct Scan {
    std::string_view text;
    size_t at = 0;

    bool done() const { return at >= text.size(); }
    char peek() const { return done() ? '\0' : text[at]; }
    void skipSpace() {
        while (!done() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    }
    bool take(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++at;
        return true;
    }
    // A text of printable ASCII without escapes.
    bool plainText(std::string_view& out) {
        if (!take('"')) return false;
        const size_t from = at;
        while (!done() && text[at] != '"') {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            // Refusing the backslash means nothing needs unescaping, so the result can be a plain
            // slice of the text.
            if (c < 0x20 || c > 0x7e || c == '\\') return false;
            ++at;
        }
        if (done()) return false;
        out = text.substr(from, at - from);
        ++at;
        return true;
    }
    bool digits() {
        const size_t from = at;
        while (!done() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > from;
    }
    // A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(std::string_view& out, bool& whole) {
        skipSpace();
        const size_t from = at;
        if (peek() == '-') ++at;
        // A leading zero stands alone: in "01" the 1 is left over, and the caller fails when it
        // looks for a comma or a closing bracket.
        if (peek() == '0') {
            ++at;
        } else if (peek() >= '1' && peek() <= '9') {
            digits();
        } else {
            return false;
        }
        // Goes by spelling, not value: 5.0 and 1e3 do not count as whole.
        whole = true;
        if (peek() == '.') {
            ++at;
            if (!digits()) return false;
            whole = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at;
            if (peek() == '+' || peek() == '-') ++at;
            if (!digits()) return false;
            whole = false;
        }
        out = text.substr(from, at - from);
        return true;
    }
    bool word(std::string_view w) {
        if (text.substr(at, w.size()) != w) return false;
        at += w.size();
        return true;
    }
    // A member of the outer object other than the list.
    bool plainValue() {
        skipSpace();
        std::string_view ignored;
        bool whole = false;
        switch (peek()) {
            case '"': return plainText(ignored);
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            // A nested list or object ends up here as well and is refused, as it does not begin
            // like a number.
            default: return number(ignored, whole);
        }
    }
    bool entry(JsonFlatList& out) {
        if (!take('{')) return false;
        // Noted before any field is read, so an empty entry counts too: entries with 2, 0 and 1
        // fields give starts 0, 2, 2.
        out.starts.push_back(out.fields.size());
        if (take('}')) return true;
        do {
            JsonFlatField f;
            if (!plainText(f.key) || !take(':') || !number(f.number, f.whole)) return false;
            out.fields.push_back(f);
        } while (take(','));
        return take('}');
    }
    bool list(JsonFlatList& out) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            if (!entry(out)) return false;
        } while (take(','));
        return take(']');
    }
};

}  // namespace

bool readJsonFlatList(std::string_view text, std::string_view listKey, JsonFlatList& out) {
    out = {};
    Scan s{text};
    bool seen = false;
    if (!s.take('{')) return false;
    if (!s.take('}')) {
        do {
            std::string_view key;
            if (!s.plainText(key) || !s.take(':')) return false;
            if (key == listKey) {
                // A second list under the same key is refused, and one that never appears fails at
                // the final return.
                if (seen || !s.list(out)) return false;
                seen = true;
            } else if (!s.plainValue()) {
                return false;
            }
        } while (s.take(','));
        if (!s.take('}')) return false;
    }
    s.skipSpace();
    return seen && s.done();
}

bool flatWhole(const JsonFlatField& f, long long& out) {
    const std::string_view n = f.number;
    // Needs a number taken by Scan, which has at least one digit; front() on an empty view is
    // undefined.
    const size_t digits = n.size() - (n.front() == '-' ? 1 : 0);
    if (!f.whole || digits > kWholeDigitsMax) return false;
    return std::from_chars(n.data(), n.data() + n.size(), out).ec == std::errc{};
}

bool flatNumber(const JsonFlatField& f, double& out) {
    if (f.whole) {
        long long v = 0;
        // The digit limit holds here too: 1 followed by 18 zeros is refused, while 1e18 takes the
        // path below.
        if (!flatWhole(f, v)) return false;
        out = static_cast<double>(v);
        return true;
    }
    const std::string_view n = f.number;
    const auto r = std::from_chars(n.data(), n.data() + n.size(), out);
    return r.ec == std::errc{} && r.ptr == n.data() + n.size() && std::isfinite(out);
}

}  // namespace fd
