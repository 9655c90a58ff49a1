// The save key catalogue: every key is spelled once, in state/save_keys.hpp,
// with one type; the game's code reaches the store only through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <cmath>
#include <limits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers have to notice
// missing content themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Paths are relative to FD_SOURCE_DIR. A folder absent from this list is not scanned, so a new
// game folder has to be added here to come under the rule.
const char* const kGameFolders[] = {"state", "ride",  "modes", "garage",  "shop", "progress",
                                    "menus", "online", "ads",  "content", "app"};
// These files may spell keys. The entries must match the relative, forward-slash form that
// gameSources builds, or the exemption does not apply.
const std::set<std::string> kCatalogueFiles = {"state/save_keys.hpp", "state/keys.hpp", "state/names.hpp"};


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
            // generic_string gives forward slashes on every platform, which keeps the lookup in
            // kCatalogueFiles and the reported paths the same everywhere.
            std::string rel = fs::relative(e.path(), root).generic_string();
            if (!kCatalogueFiles.count(rel)) out[rel] = readFile(e.path());
        }
    }
    return out;
}

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for non-ASCII bytes in a source file.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `line` calls `name(` (as a whole word) with a string literal among
// its arguments before the statement ends; `first` asks for the literal as
// the first argument.
bool callsWithLiteral(const std::string& line, const std::string& name, bool first) {
    // Tries each occurrence in turn, since an early call on the line may pass a variable while a
    // later one passes a literal.
    for (size_t at = line.find(name + "("); at != std::string::npos; at = line.find(name + "(", at + 1)) {
        // A preceding word character means a longer name: searching for "key" skips makekey("a"),
        // while store.getInt("a") still counts for "getInt" because a dot is not a word character.
        if (at > 0 && isWordChar(line[at - 1])) continue;
        size_t i = at + name.size() + 1;
        if (first) {
            while (i < line.size() && line[i] == ' ') ++i;
            if (i < line.size() && line[i] == '"') return true;
            continue;
        }
        // Scans up to the semicolon or the end of the line, so a literal after other arguments is
        // found, as in key(n, "paid").
        for (; i < line.size() && line[i] != ';'; ++i)
            if (line[i] == '"') return true;
    }
    return false;
}

// "file:line: text" for every line where `hit` holds.
template <class Hit>
std::vector<std::string> matches(const std::map<std::string, std::string>& sources, Hit hit) {
    std::vector<std::string> found;
    for (const auto& [path, text] : sources) {
        // Lines are judged one at a time, so a call and its literal are matched only when they
        // share a line.
        std::istringstream lines(text);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n)
            if (hit(line)) found.push_back(path + ":" + std::to_string(n) + ": " + line);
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
    // Without this stop, a wrong source path would give an empty map, no matches and a pass that
    // proves nothing.
    ASSERT_FALSE(sources.empty()) << "no game sources under " << FD_SOURCE_DIR;
    // A store call or a built key with a literal word in it.
    const auto found = matches(sources, [](const std::string& line) {
        // Only the first argument is checked for store calls, because that is where the key goes;
        // a literal later on, such as a default or a string value, is allowed.
        for (const char* call : {"getInt", "getFloat", "getString", "setInt", "setFloat", "setString", "hasKey"})
            if (callsWithLiteral(line, call, true)) return true;
        // A built key may mix numbers and words in any order, so a literal anywhere in the call
        // counts.
        return callsWithLiteral(line, "key", false);
    });
    EXPECT_TRUE(found.empty()) << "save keys spelled outside state/save_keys.hpp:" << joined(found);
}

// Reads the catalogue as text rather than through its types, since two constants sharing one
// spelling would compile without complaint.
TEST(SaveKeyCatalogue, EachKeyHasOneSpellingAndOneType) {
    // Lines of the form: inline constexpr IntKey coins{"coins"};
    const std::string text = readFile(fs::path(FD_SOURCE_DIR) / "state/save_keys.hpp");
    std::map<std::string, std::string> typeOf, nameOf;
    int count = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string lead = "inline constexpr ";
        // rfind with position 0 is a starts-with test, so indented declarations and other lines
        // are passed over.
        if (line.rfind(lead, 0) != 0) continue;
        // For the form shown above, type is 17, space is 23 and brace is 29. The name is then the
        // 5 characters from 24, and the spelling the 5 characters from 31 up to the closing quote.
        const size_t type = lead.size(), space = line.find(' ', type), brace = line.find("{\"", space);
        if (space == std::string::npos || brace == std::string::npos) continue;
        const std::string typeName = line.substr(type, space - type);
        if (typeName != "IntKey" && typeName != "FloatKey" && typeName != "StringKey") continue;
        const std::string name = line.substr(space + 1, brace - space - 1);
        const std::string spelling = line.substr(brace + 2, line.find('"', brace + 2) - brace - 2);
        ++count;
        // emplace refuses a spelling already in the map, so a repeat fails whether its type is the
        // same or different.
        EXPECT_TRUE(typeOf.emplace(spelling, typeName).second) << "\"" << spelling << "\" is declared twice";
        EXPECT_TRUE(nameOf.emplace(name, spelling).second) << name << " names two keys";
    }
    // Guards the parsing itself: if the file were unreadable or its declarations reformatted, the
    // loop would match nothing and the checks above would never run.
    EXPECT_GE(count, 60) << "the catalogue's fixed keys were not found; has its form changed?";
}

// Pins the exact text of built keys. Values are stored under these strings, so a changed spelling
// would leave existing saves unread. Some arguments turn into words rather than digits: in
// ghostRotation(2, 3, 140) the 3 becomes "w", giving "2rotationw140".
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

    // With nothing stored, setIfMissing writes the given value and returns it.
    EXPECT_EQ(fd::keys::graphicsHigh.setIfMissing(*store, 1), 1);
    fd::keys::graphicsHigh.set(*store, 0);
    // Presence decides, not the value: the stored 0 counts as written and is returned instead of
    // 1.
    EXPECT_EQ(fd::keys::graphicsHigh.setIfMissing(*store, 1), 0) << "a written value is kept";

    fd::keys::playerName.set(*store, "Driver42");
    fd::keys::bestReaction.set(*store, 0.25f);
    fd::keys::partCondition(2).set(*store, -7);
    // Reading back by raw name proves which string each typed key writes under. 0.25 is exact in
    // binary, so comparing for equality is sound.
    EXPECT_EQ(store->getString("myname"), "Driver42");
    EXPECT_EQ(store->getFloat("reaction"), 0.25f);
    EXPECT_EQ(store->getInt("partcondition2"), -7);
    // A key read with the other type reads its default, as the store does.
    EXPECT_EQ(store->getInt("reaction"), 0);
}

// A stored value no rule can use reads as the key's missing value, with one
// log line, and stays in the store until a rule writes the key.
TEST(SaveKeyCatalogue, UnusableStoredValuesReadAsMissing) {
    // The cases write through the raw store, as an old or damaged save would hold them, and read
    // through the typed key, where the range rules apply. For example, partCondition accepts -40
    // but reads 101 as 0.
    auto store = fd::Store::memory();
    struct IntCase {
        fd::BuiltIntKey key;
        int32_t stored, read;
    } ints[] = {
        {fd::keys::partInUse(6), 2147483000, 0}, {fd::keys::partInUse(4), 4, 4},   {fd::keys::partInUse(1), 77, 0},
        {fd::keys::partInUse(1), -1, 0},         {fd::keys::partCondition(2), -40, -40},
        {fd::keys::partCondition(2), 101, 0},
    };
    for (const auto& c : ints) {
        store->setInt(c.key.name, c.stored);
        EXPECT_EQ(c.key.get(*store), c.read) << c.key.name << " = " << c.stored;
        // Reading must not repair the store: the out-of-range number is still there after get has
        // returned 0.
        EXPECT_EQ(store->getInt(c.key.name), c.stored) << "the stored value is kept";
    }
    struct FloatCase {
        fd::BuiltFloatKey key;
        float stored, read;
    } floats[] = {
        {fd::keys::tuneSlider(1), 1e6f, 0},      {fd::keys::tuneSlider(1), -3, 0},
        {fd::keys::tuneSlider(2), 3.4e38f, 0},   {fd::keys::tuneSlider(2), std::numeric_limits<float>::infinity(), 0},
        {fd::keys::tuneSlider(3), std::nanf(""), 0}, {fd::keys::tuneSlider(3), 0.75f, 0.75f},
    };
    for (const auto& c : floats) {
        store->setFloat(c.key.name, c.stored);
        // The finite 3.4e38 is refused just like infinity, so the rule is a range and not merely a
        // test for finite numbers. NaN must come back as 0, since NaN would compare unequal to
        // anything.
        EXPECT_EQ(c.key.get(*store), c.read) << c.key.name << " = " << c.stored;
    }
    store->setInt("voitot0s", 2147483647);
    EXPECT_EQ(fd::keys::ladderWins0.get(*store), 0);
    // An in-range value beside the refused one above shows that the limits do not reject
    // everything.
    store->setInt("difficult", 3);
    EXPECT_EQ(fd::keys::difficulty.get(*store), 3);
    // Coins written as text are not a balance.
    store->setString("coins", "15000");
    EXPECT_EQ(fd::keys::coins.get(*store), 0);
    EXPECT_EQ(fd::keys::playerName.get(*store), "");
    store->setInt("myname", 5);
    EXPECT_EQ(fd::keys::playerName.get(*store), "") << "a name stored as a number reads as no name";
}
