// Reading the runner's dumps in tests: the JSON documents of an output one
// after another, and an object of a scene dump by its path.
#pragma once
#include <gtest/gtest.h>

#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_moped.hpp"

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

// A test with its own folder that runs scripts headless and reads back
// every document they print; `last` keeps the run's streams and exit code.
class ScriptRun : public RunFolder {
protected:
    std::vector<nlohmann::json> runScript(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--store", store, "--script", writeScript(script)};
        args.insert(args.end(), extra.begin(), extra.end());
        last = runMoped(args);
        EXPECT_EQ(last.code, 0) << last.err;
        return jsonDocuments(last.out);
    }
    Result last;
};

}  // namespace fdtest
