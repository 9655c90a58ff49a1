/*
 * Tests the catalogue reader on a small two-entry JSON text, on copies of it with one spot
 * changed, on whole texts of the wrong shape and on the game's own data file. Parsing fills a
 * catalogue passed by reference and returns true, or returns false with a message in the error
 * string. The refusal cases therefore check three things together: the result, the wording and the
 * catalogue left behind. The last two tests go through the file loader instead of the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/catalogue.hpp"

namespace {

// The cases below find their spot by exact text, spacing included, so values they search for
// differ between the entries or are wanted in the first one. Entries count from 0 and mopo from 1:
// entry 1 holds mopo 2.
const std::string kGood =
    R"({"mopeds": [
  {"mopo": 1, "namee": "A", "motortypetext": "49cc", "prize": 10, "horsepower": 2, "weight": 60, "classtype": 1,
   "speed": 45, "acc": 40, "wheelie": 35, "grip": 100, "durability": 100},
  {"mopo": 2, "namee": "B", "motortypetext": "50cc", "prize": 20, "horsepower": 3, "weight": 61, "classtype": 1,
   "speed": 50, "acc": 44, "wheelie": 40, "grip": 98, "durability": 100}]})";

// Changes only the first match, and `from` must occur in kGood. Replacing "mopo": 2 by "mopo": 3,
// for example, leaves entry 0 valid and breaks the numbering at entry 1.
std::string replaced(const std::string& from, const std::string& to) {
    std::string s = kGood;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

TEST(Catalogue, GoodFileGivesEntriesInOrder) {
    fd::Catalogue cat;
    std::string error;
    ASSERT_TRUE(fd::parseCatalogue(kGood, "cat.json", cat, error)) << error;
    ASSERT_EQ(cat.size(), 2u);
    EXPECT_EQ(cat[1].mopo, 2);
    EXPECT_EQ(cat[1].namee, "B");
    EXPECT_EQ(cat[1].motortypetext, "50cc");
    EXPECT_EQ(cat[0].durability, 100);
}

// A refused file names the file, the entry and the field, and leaves the
// catalogue it was given untouched.
TEST(Catalogue, BadFilesAreRefusedWithFileEntryAndField) {
    struct Case {
        std::string text;
        std::string mustSay;
    } cases[] = {
        {replaced(R"("speed": 50)", R"("speed": "fast")"), R"(cat.json: entry 1 (mopo2): field "speed")"},
        {replaced(R"("acc": 40, )", ""), R"(cat.json: entry 0 (mopo1): field "acc": missing)"},
        {replaced(R"("grip": 98)", R"("grip": 9.5)"), R"(entry 1 (mopo2): field "grip": expected a whole number)"},
        {replaced(R"("namee": "B")", R"("namee": "")"), R"(entry 1 (mopo2): field "namee")"},
        {replaced(R"("prize": 10)", R"("prize": -5)"), R"(entry 0 (mopo1): field "prize": -5 is outside)"},
        {replaced(R"("mopo": 2)", R"("mopo": 3)"), R"(entry 1 (mopo3): field "mopo": expected 2)"},
        {replaced(R"("mopo": 2)", R"("mopo": 1)"), R"(entry 1 (mopo1): field "mopo": expected 2)"},
        {replaced(R"("mopo": 1, )", ""), R"(cat.json: entry 0: field "mopo": missing)"},
        {R"({"mopeds": []})", R"(cat.json: field "mopeds")"},
        {R"({"bikes": []})", R"(cat.json: field "mopeds")"},
        {R"({"mopeds": [7]})", "cat.json: entry 0: expected an object"},
        {"{\"mopeds\": [", "cat.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        // Starts with one marked entry, since an empty catalogue could not show whether a refusal
        // had cleared it.
        fd::Catalogue cat(1);
        cat[0].namee = "kept";
        std::string error;
        EXPECT_FALSE(fd::parseCatalogue(c.text, "cat.json", cat, error)) << c.mustSay;
        EXPECT_NE(error.find(c.mustSay), std::string::npos) << "message: " << error;
        // Stops here on a wrong size, so that the next line never indexes an emptied catalogue.
        ASSERT_EQ(cat.size(), 1u);
        EXPECT_EQ(cat[0].namee, "kept");
    }
}

TEST(Catalogue, MissingFileIsNamed) {
    fd::Catalogue cat;
    std::string error;
    EXPECT_FALSE(fd::loadCatalogueFile("/nonexistent/catalogue.json", cat, error));
    EXPECT_EQ(error, "/nonexistent/catalogue.json: cannot be read");
}

TEST(Catalogue, TheGameFileLoads) {
    fd::Catalogue cat;
    std::string error;
    ASSERT_TRUE(fd::loadCatalogueFile(std::string(FD_SOURCE_DIR) + "/data/catalogue.json", cat, error)) << error;
    EXPECT_EQ(cat.size(), 31u);
    // The lookup takes the mopo number, not the list index: 31 is the last entry, and the numbers
    // on either side of 1 .. 31 give a null pointer.
    EXPECT_EQ(fd::catalogueEntry(31)->mopo, 31);
    EXPECT_EQ(fd::catalogueEntry(0), nullptr);
    EXPECT_EQ(fd::catalogueEntry(32), nullptr);
}

}  // namespace
