// A quick reader for the plainest shape of a data file: one object whose
// members are plain texts, numbers, true, false or null, except one member
// that is a list of objects whose members are all numbers, as in
//   {"about": "...", "opponents": [{"world": 1, "reaction": 0.6}, ...]}
// It builds no document: it checks the text and notes where each number of
// the list stands. Anything else (a text with an escape or a byte outside
// printable ASCII, a nested value, a repeated list member, a number past
// what it reads exactly, broken JSON) makes it answer false, and the caller
// reads the file through the JSON document, which says what is wrong.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace fd {

struct JsonFlatField {
    std::string_view key;
    std::string_view number;  // the number as written
    bool whole = false;       // written without a fraction or an exponent
};

struct JsonFlatList {
    std::vector<JsonFlatField> fields;  // every entry's members, entry after entry
    std::vector<size_t> starts;         // where each entry's members start in `fields`
    size_t size() const { return starts.size(); }
    // The members of entry i.
    const JsonFlatField* begin(size_t i) const { return fields.data() + starts[i]; }
    const JsonFlatField* end(size_t i) const {
        return fields.data() + (i + 1 < starts.size() ? starts[i + 1] : fields.size());
    }
};

// Reads `text` of the shape above with the list under `listKey` into `out`;
// false when the text has any other shape.
bool readJsonFlatList(std::string_view text, std::string_view listKey, JsonFlatList& out);

// A whole number of at most 18 digits, or a number that reads as a finite
// double that is not rounded to zero; false for anything else.
bool flatWhole(const JsonFlatField& f, long long& out);
bool flatNumber(const JsonFlatField& f, double& out);

}  // namespace fd
