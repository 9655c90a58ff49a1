#include "content/json_document.hpp"

#include <filesystem>
#include <vector>

#include "content/text_file.hpp"

namespace fd {

namespace {

using nlohmann::json;

// One open list or object while parsing: the key or the index of the value
// being read in it.
struct OpenLevel {
    bool list = false;
    size_t index = 0;
    std::string key;
};

// "mopeds[0].speed": the keys and indices down to the last named field
// (the indices of a bare list of lists after it say nothing more); empty
// when no field is open.
std::string fieldPath(const std::vector<OpenLevel>& levels) {
    size_t lastKey = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].list) lastKey = i + 1;
    std::string path;
    for (size_t i = 0; i < lastKey; ++i) {
        if (levels[i].list)
            path += "[" + std::to_string(levels[i].index) + "]";
        else
            path += (path.empty() ? "" : ".") + levels[i].key;
    }
    return path;
}

}  // namespace

bool parseJsonDocument(const std::string& text, const std::string& file, json& out, std::string& error) {
    if (!withinSizeLimit(text.size(), kJsonFileMax, file, error)) return false;
    std::vector<OpenLevel> levels;
    bool tooDeep = false;
    std::string deepField;
    // Once too deep, every later value is dropped: the parse only finishes
    // reading the text.
    json::parser_callback_t cut = [&](int, json::parse_event_t event, json& parsed) {
        if (tooDeep) return false;
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (levels.size() >= static_cast<size_t>(kJsonDepthMax)) {
                    tooDeep = true;
                    deepField = fieldPath(levels);
                    return false;
                }
                levels.push_back({event == json::parse_event_t::array_start, 0, {}});
                return true;
            case json::parse_event_t::key:
                levels.back().key = parsed.get<std::string>();
                return true;
            case json::parse_event_t::value:
                if (!levels.empty() && levels.back().list) ++levels.back().index;
                return true;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                levels.pop_back();
                if (!levels.empty() && levels.back().list) ++levels.back().index;
                return true;
        }
        return true;
    };
    json doc = json::parse(text, cut, false);
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    if (tooDeep) {
        const std::string field = deepField.empty() ? "" : "field " + quotedExcerpt(deepField) + ": ";
        error = file + ": " + field + "lists and objects nested deeper than " + std::to_string(kJsonDepthMax) + " levels";
        return false;
    }
    out = std::move(doc);
    return true;
}

bool readJsonText(const std::string& path, std::string& text, std::string& error) {
    // A pipe in place of a data file would hold the start until something
    // writes to it; data files are files (a script may come through a pipe).
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket) {
        error = path + ": is a pipe or a socket, not a file";
        return false;
    }
    return readTextFile(path, kJsonFileMax, text, error);
}

bool loadJsonDocument(const std::string& path, json& out, std::string& error) {
    std::string text;
    return readJsonText(path, text, error) && parseJsonDocument(text, path, out, error);
}

}  // namespace fd
