// Reading the runner's dumps in tests: the JSON documents of an output one
// after another, and an object of a scene dump by its path.
#pragma once
#include <gtest/gtest.h>

#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fdtest {

// Every JSON document in `out`, in order.
inline std::vector<nlohmann::json> jsonDocuments(const std::string& out) {
    std::vector<nlohmann::json> docs;
    std::istringstream in(out);
    while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
        nlohmann::json j;
        in >> j;
        docs.push_back(std::move(j));
    }
    return docs;
}

// The object at `path` in a scene dump; a test failure (and an empty
// object) when there is none.
inline const nlohmann::json& objectAt(const nlohmann::json& scene, const std::string& path) {
    for (const nlohmann::json& o : scene["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no object at " << path;
    static const nlohmann::json none = nlohmann::json::object();
    return none;
}

}  // namespace fdtest
