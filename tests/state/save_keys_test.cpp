// The save key catalogue: every key is spelled once, in state/save_keys.hpp,
// with one type; the game's code reaches the store only through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const char* const kGameFolders[] = {"state", "ride",  "modes", "garage",  "shop", "progress",
                                    "menus", "online", "ads",  "content", "app"};
const std::set<std::string> kCatalogueFiles = {"state/save_keys.hpp", "state/keys.hpp", "state/names.hpp"};
// Being moved onto the catalogue on another branch.
const char* const kPending[] = {"ride/", "modes/", "content/ride_hud.cpp"};

// Every .cpp and .hpp of the game folders but the catalogue, by path from
// the checkout.
std::map<std::string, std::string> gameSources() {
    std::map<std::string, std::string> out;
    const fs::path root = FD_SOURCE_DIR;
    for (const char* folder : kGameFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            std::string rel = fs::relative(e.path(), root).generic_string();
            bool pending = false;
            for (const char* p : kPending) pending = pending || rel.rfind(p, 0) == 0;
            if (!kCatalogueFiles.count(rel) && !pending) out[rel] = readFile(e.path());
        }
    }
    return out;
}

// "file:line: text" for every match of `pattern` in the sources.
std::vector<std::string> matches(const std::map<std::string, std::string>& sources, const std::regex& pattern) {
    std::vector<std::string> found;
    for (const auto& [path, text] : sources) {
        std::istringstream lines(text);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n)
            if (std::regex_search(line, pattern)) found.push_back(path + ":" + std::to_string(n) + ": " + line);
    }
    return found;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

}  // namespace

TEST(SaveKeyCatalogue, NoKeyIsSpelledOutsideTheCatalogue) {
    const auto sources = gameSources();
    ASSERT_FALSE(sources.empty()) << "no game sources under " << FD_SOURCE_DIR;
    // A store call or a built key with a literal word in it.
    const std::regex storeCall(R"(\b(getInt|getFloat|getString|setInt|setFloat|setString|hasKey)\(\s*")");
    const std::regex builtKey(R"(\bkey\([^;]*")");
    auto found = matches(sources, storeCall);
    auto built = matches(sources, builtKey);
    found.insert(found.end(), built.begin(), built.end());
    EXPECT_TRUE(found.empty()) << "save keys spelled outside state/save_keys.hpp:" << joined(found);
}

TEST(SaveKeyCatalogue, EachKeyHasOneSpellingAndOneType) {
    const std::string text = readFile(fs::path(FD_SOURCE_DIR) / "state/save_keys.hpp");
    const std::regex fixed(R"re(constexpr (Int|Float|String)Key (\w+)\{"([^"]+)"\})re");
    std::map<std::string, std::string> typeOf, nameOf;
    int count = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), fixed); it != std::sregex_iterator(); ++it) {
        const std::string type = (*it)[1], name = (*it)[2], spelling = (*it)[3];
        ++count;
        EXPECT_TRUE(typeOf.emplace(spelling, type).second) << "\"" << spelling << "\" is declared twice";
        EXPECT_TRUE(nameOf.emplace(name, spelling).second) << name << " names two keys";
    }
    EXPECT_GT(count, 80) << "the catalogue's fixed keys were not found; has its form changed?";
}

TEST(SaveKeyCatalogue, BuiltKeysJoinWordsAndNumbers) {
    struct Case {
        std::string built, expected;
    } cases[] = {
        {fd::keys::partInUse(3).name, "partinuse3"},
        {fd::keys::partInSlot(3, 5).name, "mopopart3inslot5"},
        {fd::keys::partConditionInSlot(6, 0).name, "mopopartcondition6inslot0"},
        {fd::keys::colorInSlot(4, 7).name, "mopocolor4inslot7"},
        {fd::keys::olderPartPaid(12, fd::keys::OlderPart::Suspension, 3).name, "12suspensionpaid3"},
        {fd::keys::olderColorChannel(2, fd::keys::OlderColorArea::Rim2, 3).name, "2rim2color3"},
        {fd::keys::upgradePaid(9, fd::keys::Upgrade::Rpm).name, "mopo9rpmpaid"},
        {fd::keys::tuneAmount(4, 1).name, "4camshaftamount"},
        {fd::keys::ghostRotation(2, 3, 140).name, "2rotationw140"},
        {fd::keys::challengeOpen(-1).name, "maaunlockedd-1"},
        {fd::keys::achievementClaimed(54).name, "achidone54"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(SaveKeyCatalogue, TypedKeysReadTheirDefaultsAndWriteOnce) {
    auto store = fd::Store::memory();
    EXPECT_EQ(fd::keys::coins.get(*store), 0);
    EXPECT_EQ(fd::keys::bestTimeMile.get(*store), 0.0f);
    EXPECT_EQ(fd::keys::playerName.get(*store), "");
    EXPECT_FALSE(fd::keys::graphicsHigh.present(*store));

    EXPECT_EQ(fd::keys::graphicsHigh.setIfMissing(*store, 1), 1);
    fd::keys::graphicsHigh.set(*store, 0);
    EXPECT_EQ(fd::keys::graphicsHigh.setIfMissing(*store, 1), 0) << "a written value is kept";

    fd::keys::playerName.set(*store, "Driver42");
    fd::keys::bestReaction.set(*store, 0.25f);
    fd::keys::partCondition(2).set(*store, -7);
    EXPECT_EQ(store->getString("myname"), "Driver42");
    EXPECT_EQ(store->getFloat("reaction"), 0.25f);
    EXPECT_EQ(store->getInt("partcondition2"), -7);
    // A key read with the other type reads its default, as the store does.
    EXPECT_EQ(store->getInt("reaction"), 0);
}
