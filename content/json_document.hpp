// Parsing a JSON data file with limits: at most kJsonFileMax bytes and
// kJsonDepthMax levels of lists and objects. Deeper nesting is never built
// (so nothing later recurses through it), and the message names the field
// where it went too deep, as in "mopeds[0].speed".
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace fd {

constexpr size_t kJsonFileMax = 1024 * 1024;
constexpr int kJsonDepthMax = 16;

// Parses `text`; `file` is only used in the messages. Returns false with a
// one-line `error` that starts with the file.
bool parseJsonDocument(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error);
// Reads the data file at `path` (see readTextFile), refusing a pipe or a
// socket in its place.
bool readJsonText(const std::string& path, std::string& text, std::string& error);
// Reads (readJsonText) and parses the file at `path`.
bool loadJsonDocument(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace fd
