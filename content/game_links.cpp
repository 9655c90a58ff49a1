/*
 * Reads the two links from a JSON file and keeps one copy for the whole run. gameLinks() goes
 * through loadGameLinks on each call, which returns at once when the copy is there.
 */
#include "content/game_links.hpp"

#include <optional>

#include "content/game_data.hpp"
#include "content/json_document.hpp"
#include "content/json_fields.hpp"

namespace fd {

bool loadLinksFile(const std::string& path, GameLinks& out, std::string& error) {
    nlohmann::json doc;
    if (!loadJsonDocument(path, doc, error)) return false;
    if (!doc.is_object()) {
        error = path + ": expected an object with \"storePage\" and \"privacyPolicy\"";
        return false;
    }
    JsonFieldReader read{path, doc, "links", error};
    return read.text("storePage", out.storePage) && read.text("privacyPolicy", out.privacyPolicy);
}

namespace {
std::optional<GameLinks>& loadedLinks() {
    static std::optional<GameLinks> links;
    return links;
}
}  // namespace

bool loadGameLinks(std::string& error) {
    if (loadedLinks()) return true;
    // Read into a local, so a failed load leaves the store empty and a later call reads the file
    // again.
    GameLinks l;
    if (!loadLinksFile(dataFile("links.json"), l, error)) return false;
    loadedLinks() = std::move(l);
    return true;
}

const GameLinks& gameLinks() {
    // A failed load ends the program here, so the optional below is filled.
    loadGameDataOrExit(loadGameLinks);
    return *loadedLinks();
}

}  // namespace fd
