/*
 * Checks the opponent tables from the JSON text up to the per-code arrays the opponent reads. The
 * text goes through parseOpponents into an OpponentTables, forWorld picks one entry for a world
 * code, and fillOpponentTables spreads those picks over arrays where code w sits at index w - 1.
 * Broken variants of the shipped text are built in memory, so the data file itself is only read. A
 * last test runs the same texts through parseOpponentsDocument as well and expects equal results
 * from both readers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/opponent_tables.hpp"
#include "modes/opponent.hpp"

namespace {
// The path is built from FD_SOURCE_DIR, so the tests do not depend on the directory they are
// started in. A file that cannot be opened raises no error here; the returned text is simply empty
// and the parsing in the caller has to notice it.
std::string shippedText() {
    std::ifstream in(std::string(FD_SOURCE_DIR) + "/data/opponents.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(OpponentTables, ShippedFileIsCompleteAndFormsALadder) {
    fd::OpponentTables t;
    std::string err;
    ASSERT_TRUE(fd::parseOpponents(shippedText(), "opponents.json", 31, t, err)) << err;
    // Later challenges are never easier than earlier ones of the same distance.
    for (int w = 2; w <= 400; ++w) {
        // Neighbours are compared pairwise, which is enough to order the whole run from 1 to 400.
        // The loop stops there because the codes after 400 have no entries of their own until 999.
        const auto& a = t.forWorld(w - 1);
        const auto& b = t.forWorld(w);
        EXPECT_GE(b.maxspeed, a.maxspeed) << w;
        EXPECT_GE(b.acceleration, a.acceleration) << w;
        // A shorter reaction is the harder one, so this comparison runs the other way from speed
        // and acceleration. The 1e-6 allows for float rounding between two steps that are meant to
        // be equal.
        EXPECT_LE(b.reaction, a.reaction + 1e-6f) << w;
    }
    EXPECT_EQ(t.forWorld(0).world, 1) << "world code 0 races challenge 1";
    EXPECT_EQ(t.forWorld(500).world, 400) << "a code between entries races the nearest lower one";
    EXPECT_EQ(t.forWorld(999).world, 999);
}

TEST(OpponentTables, BadEntriesNameFileWorldAndField) {
    auto doc = nlohmann::json::parse(shippedText());
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* expect;
    } cases[] = {
        {"reaction", "fast", "opponents.json: world code 12: field \"reaction\": expected a number"},
        {"maxspeed", -4, "opponents.json: world code 12: field \"maxspeed\": -4 is outside"},
        {"enemybiketype", 40, "opponents.json: world code 12: field \"enemybiketype\": 40 is outside 1 .. 31"},
        {"rims", 1.5, "opponents.json: world code 12: field \"rims\": expected a whole number"},
        {"nitro", nullptr, "opponents.json: world code 12: field \"nitro\": expected a whole number"},
    };
    for (const auto& c : cases) {
        auto d = doc;
        // Entries are stored in code order from 1, so index 11 is world code 12, the code the
        // expected messages name. Each case changes a fresh copy, which keeps one bad field from
        // hiding the next.
        d["opponents"][11][c.field] = c.value;
        fd::OpponentTables t;
        std::string err;
        EXPECT_FALSE(fd::parseOpponents(d.dump(), "opponents.json", 31, t, err));
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The cases may therefore leave out the end of a message, as "-4 is outside"
        // does with its limits.
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
    auto missing = doc;
    missing["opponents"][11].erase("chasis");
    fd::OpponentTables t;
    std::string err;
    EXPECT_FALSE(fd::parseOpponents(missing.dump(), "opponents.json", 31, t, err));
    EXPECT_EQ(err, "opponents.json: world code 12: field \"chasis\": missing");

    auto gap = doc;
    // Erasing index 56 takes out code 57 and moves code 58 into its place. The message must name
    // the code that is absent, 57, and not the entry found there. err still holds the previous
    // message, so the exact comparison also shows that it is replaced and not appended to.
    gap["opponents"].erase(56);
    EXPECT_FALSE(fd::parseOpponents(gap.dump(), "opponents.json", 31, t, err));
    EXPECT_EQ(err, "opponents.json: world code 57: field \"world\": no entry for this world code");

    EXPECT_FALSE(fd::parseOpponents("{\"opponents\": [", "opponents.json", 31, t, err));
    EXPECT_EQ(err, "opponents.json: not valid JSON");
}

TEST(OpponentTables, OpponentTablesCoverEveryCode) {
    fd::OpponentTables t;
    std::string err;
    ASSERT_TRUE(fd::parseOpponents(shippedText(), "opponents.json", 31, t, err)) << err;
    fd::Opponent e;
    fd::fillOpponentTables(e, t);
    ASSERT_EQ(e.reactions.size(), 999u);
    EXPECT_EQ(e.topSpeeds[0], t.forWorld(1).maxspeed);
    EXPECT_EQ(e.topSpeeds[998], t.forWorld(999).maxspeed);
    // Index 449 is code 450, which has no entry, so its row repeats that of code 400.
    EXPECT_EQ(e.mopeds[449], t.forWorld(400).enemybiketype);
}

// Every code's row is the entry forWorld picks, for the shipped tables,
// for rising tables that start above code 1, and for tables in any order.
TEST(OpponentTables, OpponentTablesHoldWhatForWorldPicksForEveryCode) {
    // The speed is derived from the world code, 40 giving 40.5, so a wrong pick shows up in
    // topSpeeds. The type tells apart entries that share a code. The remaining fields keep their
    // defaults and distinguish nothing in the hand-made tables.
    auto entry = [](int world, int type) {
        fd::OpponentEntry o;
        o.world = world;
        o.enemybiketype = type;
        o.maxspeed = static_cast<float>(world) + 0.5f;
        return o;
    };
    fd::OpponentTables shipped;
    std::string err;
    ASSERT_TRUE(fd::parseOpponents(shippedText(), "opponents.json", 31, shipped, err)) << err;
    fd::OpponentTables late, unordered, single;
    late.entries = {entry(5, 1), entry(40, 2), entry(999, 3)};
    // Code 600 appears twice with equal speeds and differs only in type, 3 or 4, so the mopeds
    // column reveals which of the two was taken. Both ways of looking up must settle such a tie
    // alike.
    unordered.entries = {entry(300, 1), entry(10, 2), entry(600, 3), entry(600, 4)};
    single.entries = {entry(77, 9)};
    for (const fd::OpponentTables* t : {&shipped, &late, &unordered, &single}) {
        fd::Opponent e;
        fd::fillOpponentTables(e, *t);
        for (int w = 1; w <= 999; ++w) {
            const fd::OpponentEntry& o = t->forWorld(w);
            const size_t i = static_cast<size_t>(w - 1);
            // ASSERT ends the test at the first code that differs, instead of repeating a failure
            // for up to 999 codes.
            ASSERT_EQ(e.mopeds[i], o.enemybiketype) << w;
            ASSERT_EQ(e.topSpeeds[i], o.maxspeed) << w;
            ASSERT_EQ(e.reactions[i], o.reaction) << w;
            ASSERT_EQ(e.accelerations[i], o.acceleration) << w;
            ASSERT_EQ(e.paints[i], o.color) << w;
            ASSERT_EQ(e.rims[i], o.rims) << w;
            ASSERT_EQ(e.chassis[i], o.chasis) << w;
            ASSERT_EQ(e.nitros[i], o.nitro) << w;
        }
    }
}

// The plain file is read without a JSON document; whatever the text, the
// answer (tables or message) is the one the document gives.
TEST(OpponentTables, PlainReadingGivesWhatTheDocumentGives) {
    const std::string shipped = shippedText();
    // Changes the first occurrence only. If the pattern is not in the file the test is marked as
    // failed and the text comes back unchanged; without that check a reformatted data file would
    // quietly turn a variant into a second copy of the shipped text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = shipped;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const std::string first = "{\"world\": 1, \"reaction\": 0.6,";
    const std::string texts[] = {
        shipped,
        // Numbers written in other ways, still in range.
        replaced(first, "{\"world\": 1, \"reaction\": 6e-1,"),
        replaced(first, "{\"world\": 1, \"reaction\": 0.59999999999999997779553950749686919152736663818359375,"),
        replaced("\"maxspeed\": 52.0", "\"maxspeed\": 52"),
        replaced("\"maxspeed\": 52.0", "\"maxspeed\": 5.2E+1"),
        replaced("\"color\": 9", "\"color\": -0"),
        // A field the game does not read, and fields in another order.
        replaced(first, "{\"note\": 5, \"reaction\": 0.6, \"world\": 1,"),
        // Texts the plain reading leaves to the document.
        replaced("Drag race", "Drag \\u0072ace"),
        replaced("Drag race", "Drag r\xc3\xa4" "ce"),
        "\xef\xbb\xbf" + shipped,
        replaced(first, "{\"world\": 1, \"world\": 2, \"reaction\": 0.6,"),
        replaced(first, "{\"world\": 1.0, \"reaction\": 0.6,"),
        replaced(first, "{\"world\": 01, \"reaction\": 0.6,"),
        replaced(first, "{\"world\": 1, \"reaction\": 1e999,"),
        replaced(first, "{\"world\": 1, \"reaction\": 0.6e-400,"),
        replaced(first, "{\"world\": 1, \"reaction\": \"0.6\","),
        replaced(first, "{\"world\": 1, \"reaction\": [0.6],"),
        replaced(first, "{\"world\": 100000000000000000001, \"reaction\": 0.6,"),
        replaced(first, "{\"world\": 2, \"reaction\": 0.6,"),
        replaced("\"enemybiketype\": 1,", "\"enemybiketype\": 32,"),
        replaced("\"opponents\": [", "\"x\": {\"y\": 1}, \"opponents\": ["),
        replaced("\"opponents\": [", "\"opponents\": [], \"opponents\": ["),
        shipped + " ,",
        shipped + " // the end",
        shipped.substr(0, shipped.size() / 2),
        "{\"opponents\": []}",
        "[]",
        "",
    };
    for (const std::string& text : texts) {
        fd::OpponentTables plain, document;
        std::string plainError, documentError;
        const bool plainOk = fd::parseOpponents(text, "opponents.json", 31, plain, plainError);
        const bool documentOk = fd::parseOpponentsDocument(text, "opponents.json", 31, document, documentError);
        const std::string head = text.substr(0, 60);
        ASSERT_EQ(plainOk, documentOk) << head << "\n" << documentError;
        EXPECT_EQ(plainError, documentError) << head;
        // Sizes are compared for rejected texts too, so both readers must leave the same number of
        // entries behind after an error. The match also keeps the index into document.entries
        // within range below.
        ASSERT_EQ(plain.entries.size(), document.entries.size()) << head;
        for (size_t i = 0; i < plain.entries.size(); ++i) {
            const fd::OpponentEntry &a = plain.entries[i], &b = document.entries[i];
            // The floats are compared exactly on purpose: both readers have to round a spelling
            // such as 6e-1 to the very same value, and a tolerance would hide a difference.
            ASSERT_TRUE(a.world == b.world && a.reaction == b.reaction && a.maxspeed == b.maxspeed &&
                        a.acceleration == b.acceleration && a.enemybiketype == b.enemybiketype &&
                        a.color == b.color && a.rims == b.rims && a.chasis == b.chasis && a.nitro == b.nitro)
                << head << " entry " << i;
        }
    }
}
