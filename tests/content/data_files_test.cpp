// The loaders of the data files as outside input: nesting, size and the
// messages about bad values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "content/catalogue.hpp"
#include "content/json_document.hpp"
#include "content/opponent_tables.hpp"
#include "content/paint_palette.hpp"
#include "content/text_file.hpp"

namespace {

// Reads a data file whole from the source tree, so the tests start from texts the loaders accept
// and add a single fault to them. A file that cannot be opened gives an empty text here; the
// failure then shows in the checks that use it.
std::string shipped(const char* file) {
    std::ifstream in(std::string(FD_SOURCE_DIR) + "/data/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `text` with the first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without a match the text comes back unchanged, so the failure is recorded above and the
    // remaining cases still run.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Wraps `inner` in `depth` lists: nested(2, "45") is [[45]]. With an empty `inner` the innermost
// list is empty and still counts as a level, so nested(16, "") is exactly 16 deep.
std::string nested(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Runs one loader on `text` and returns its message ("" when it took it).
std::string catalogueMessage(const std::string& text) {
    fd::Catalogue c;
    std::string error;
    return fd::parseCatalogue(text, "catalogue.json", c, error) ? "" : error;
}
std::string opponentsMessage(const std::string& text) {
    fd::OpponentTables t;
    std::string error;
    return fd::parseOpponents(text, "opponents.json", 31, t, error) ? "" : error;
}

// Bounds the whole message, file name and field path included, not just the quoted value. The
// range 0x20 to 0x7e shuts out line breaks, escape bytes and the bytes of non-ASCII characters,
// whether char is signed or not. ASSERT_TRUE returns from this helper alone, at the first bad
// character; the calling test goes on.
void expectShortPrintableLine(const std::string& message) {
    EXPECT_LT(message.size(), 200u) << message.substr(0, 300);
    for (char c : message) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << message.substr(0, 300);
}

// Nesting deep enough to overflow the stack of anything that recurses
// through it is refused, naming the field, for either data file.
TEST(DataFiles, DeepNestingIsRefusedNamingTheField) {
    // The shipped texts are valid, so the nesting put into them is the only thing to refuse. The
    // replaced value is the first match, which is why the expected paths point at index 0.
    const std::string cat = shipped("catalogue.json");
    const std::string opp = shipped("opponents.json");
    struct Case {
        std::string message;
        std::string says;
    } cases[] = {
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": " + nested(5000, "45"))),
         "catalogue.json: field \"mopeds[0].speed\": lists and objects nested deeper than 16 levels"},
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": " + nested(100000, "45"))),
         "catalogue.json: field \"mopeds[0].speed\": lists and objects nested deeper than 16 levels"},
        {catalogueMessage(replaced(cat, "\"acc\": 40", "\"acc\": {\"a\": [{\"b\": " + nested(50000, "") + "}]}")),
         "catalogue.json: field \"mopeds[0].acc.a[0].b\": lists"},
        {opponentsMessage(replaced(opp, "\"nitro\": 0}", "\"nitro\": " + nested(5000, "0") + "}")),
         "opponents.json: field \"opponents[0].nitro\": lists and objects nested deeper"},
        {opponentsMessage(nested(100000, "")), "opponents.json: lists and objects nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // expected words; what follows them is left open.
        EXPECT_EQ(c.message.rfind(c.says, 0), 0u) << c.message.substr(0, 300);
        expectShortPrintableLine(c.message);
    }
    // Nesting up to the limit parses (and a wrong value there is named).
    EXPECT_EQ(catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": " + nested(13, "45"))).rfind(
                  "catalogue.json: entry 0 (mopo1): field \"speed\": expected a whole number, found a list", 0),
              0u);
    // Here the lists are the whole document, so 16 is the last depth accepted and 17 the first
    // refused. Inside the catalogue the outer object, the "mopeds" list and the entry already take
    // three levels, which is why the check above uses 13 lists: 3 + 13 = 16.
    nlohmann::json doc;
    std::string error;
    EXPECT_TRUE(fd::parseJsonDocument(nested(16, ""), "f", doc, error)) << error;
    EXPECT_FALSE(fd::parseJsonDocument(nested(17, ""), "f", doc, error));
}

// A wrong value is described by its kind, or a short printable excerpt of
// it, never written out whole.
TEST(DataFiles, WrongValuesAreQuotedAsShortExcerpts) {
    const std::string cat = shipped("catalogue.json");
    // Builds a flat list of 20001 ones; the last is added after the loop so that no comma stands
    // before the closing bracket. Being one level deep and far below 1 MiB, it passes the depth
    // and size limits and reaches the check of the field's type.
    std::string longList = "[";
    for (int i = 0; i < 20000; ++i) longList += "1,";
    longList += "1]";
    // The doubled backslashes keep the escapes as JSON text, so the document stays valid and the
    // parser turns them into an escape byte and a zero byte. They sit behind 5000 letters, where a
    // short excerpt does not reach.
    const std::string longText = "\"" + std::string(5000, 'A') + "\\u001b[2J\\u0000" + std::string(5000, 'B') + "\"";
    // The number 18446744073709551615 used below is 2^64 - 1, which would become -1 if forced into
    // a signed 64-bit integer. The message must show it as written, so the range check has to
    // handle unsigned values too.
    struct Case {
        std::string message;
        std::string says;
    } cases[] = {
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": " + longList)),
         "field \"speed\": expected a whole number, found a list"},
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": {\"a\": " + longList + "}")),
         "field \"speed\": expected a whole number, found an object"},
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": " + longText)),
         "field \"speed\": expected a whole number, found the text \"AAAA"},
        {catalogueMessage(replaced(cat, "\"namee\": \"Pikku Porro\"", "\"namee\": 12345678901234567890")),
         "field \"namee\": expected a non-empty text, found 12345678901234567890"},
        {catalogueMessage(replaced(cat, "\"speed\": 45", "\"speed\": 18446744073709551615")),
         "field \"speed\": 18446744073709551615 is outside 1 .. 1000"},
        {catalogueMessage(replaced(cat, "{\"mopo\": 1,", longText + ", {\"mopo\": 1,")),
         "catalogue.json: entry 0: expected an object, found the text \"AAA"},
        {opponentsMessage(replaced(shipped("opponents.json"), "\"reaction\": 0.6", "\"reaction\": " + longList)),
         "opponents.json: world code 1: field \"reaction\": expected a number, found a list"},
    };
    for (const auto& c : cases) {
        // Searches anywhere in the message, because most cases leave out the file and entry that
        // come before the field.
        EXPECT_NE(c.message.find(c.says), std::string::npos) << c.message.substr(0, 300);
        expectShortPrintableLine(c.message);
    }
}

// A data file has a size limit, and is read no further than it (an endless
// device stops at once); a folder is not read at all.
TEST(DataFiles, FilesOverTheLimitAndFoldersAreRefused) {
    fd::Catalogue c;
    fd::OpponentTables t;
    std::string error;
    // Zero bytes are not JSON either, so the expected message also shows that the length is judged
    // before the content is parsed.
    EXPECT_FALSE(fd::loadCatalogueFile("/dev/zero", c, error));
    EXPECT_EQ(error, "/dev/zero: longer than the limit of 1 MiB");
    EXPECT_FALSE(fd::loadOpponentsFile("/dev/zero", 31, t, error));
    EXPECT_EQ(error, "/dev/zero: longer than the limit of 1 MiB");
    EXPECT_FALSE(fd::loadOpponentsFile(FD_SOURCE_DIR, 31, t, error));
    EXPECT_EQ(error, std::string(FD_SOURCE_DIR) + ": is a folder, not a file");

    // Just over the limit in text, and in a file, however harmless the bytes.
    const std::string cat = shipped("catalogue.json");
    // Pads with spaces to exactly one byte over the limit. JSON allows blanks after the document,
    // so length is the only reason to refuse it, and cutting off the last space makes the same
    // text acceptable. The shipped file has to be smaller than the limit for the subtraction to
    // hold.
    std::string big = cat + std::string(fd::kJsonFileMax + 1 - cat.size(), ' ');
    EXPECT_EQ(catalogueMessage(big), "catalogue.json: longer than the limit of 1 MiB");
    EXPECT_EQ(catalogueMessage(big.substr(0, fd::kJsonFileMax)), "");
    // The process id in the name keeps test runs going on at the same time from writing to each
    // other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("fd_big_" + std::to_string(getpid()))).string();
    // The stream is a temporary that closes at the end of this statement, so all bytes are in the
    // file before the loader opens it.
    std::ofstream(path) << big;
    EXPECT_FALSE(fd::loadCatalogueFile(path, c, error));
    EXPECT_EQ(error, path + ": longer than the limit of 1 MiB");
    std::ofstream(path, std::ios::trunc) << big.substr(0, fd::kJsonFileMax);
    EXPECT_TRUE(fd::loadCatalogueFile(path, c, error)) << error;
    std::filesystem::remove(path);
}

// The palette: a paint a palette button could not use is refused, naming
// the entry and the field; the shipped one has paints of both finishes.
TEST(DataFiles, PaletteEntriesOutsideWhatThePaintShopCanUseAreRefused) {
    const std::string pal = shipped("palette.json");
    auto message = [](const std::string& text) {
        fd::PaintPalette p;
        std::string error;
        const bool ok = fd::parsePalette(text, "palette.json", p, error);
        // Ties the two results together for every palette text tried: an error is set exactly when
        // parsing fails, and the next line requires a refused palette to stay empty, with no
        // entries read before the fault left in it.
        EXPECT_EQ(ok, error.empty());
        EXPECT_TRUE(ok || p.empty());
        return error;
    };
    // A valid entry for building small palettes. Placed before the 7 in the last case, it makes
    // entry 1 the first one at fault.
    const std::string first = "{\"paint\": 1, \"name\": \"Signal red\", \"colour\": \"#D91A1A\", \"finish\": \"metallic\"}";
    struct Case {
        std::string text, says;
    } const cases[] = {
        {replaced(pal, "\"#D91A1A\"", "\"#D91A1\""),
         "palette.json: entry 0 (paint 1): field \"colour\": expected a colour written \"#RRGGBB\", found the text \"#D91A1\""},
        {replaced(pal, "\"#D91A1A\"", "\"#D91A1G\""), "field \"colour\": expected a colour written"},
        {replaced(pal, "\"#D91A1A\"", "[0.8, 0.1, 0.1]"), "field \"colour\": expected a colour written \"#RRGGBB\", found a list"},
        {replaced(pal, "\"paint\": 2,", "\"paint\": 3,"),
         "palette.json: entry 1 (paint 3): field \"paint\": expected 2 (paint numbers run 1, 2, 3 ... in order)"},
        {replaced(pal, "\"paint\": 1,", "\"paint\": 0,"), "palette.json: entry 0 (paint 0): field \"paint\": 0 is outside 1 .. 48"},
        {replaced(pal, "\"finish\": \"metallic\"", "\"finish\": \"glossy\""),
         "palette.json: entry 0 (paint 1): field \"finish\": expected \"metallic\" or \"matt\", found \"glossy\""},
        {replaced(pal, "\"Signal red\"", "\"" + std::string(25, 'r') + "\""), "field \"name\": "},
        {replaced(pal, "\"name\": \"Signal red\", ", ""), "palette.json: entry 0 (paint 1): field \"name\": missing"},
        {"{\"paints\": []}", "palette.json: field \"paints\": expected a non-empty list of paints"},
        {"{\"paints\": [" + [&] {
             // Numbers the copies 1 to 49 in order. Paint 49 would also fail the range 1 .. 48, so
             // the expected message requires the count to be reported ahead of any single entry.
             std::string list;
             for (int i = 1; i <= 49; ++i)
                 list += (i > 1 ? "," : "") + replaced(first, "\"paint\": 1", "\"paint\": " + std::to_string(i));
             return list;
         }() + "]}",
         "palette.json: field \"paints\": 49 paints, but the paint menu has room for 48"},
        {"{\"paints\": [" + first + ", 7]}", "palette.json: entry 1: expected an object, found 7"},
    };
    for (const Case& c : cases) {
        const std::string m = message(c.text);
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        EXPECT_EQ(m.rfind("palette.json: ", 0), 0u) << m;
        expectShortPrintableLine(m);
    }
    fd::PaintPalette p;
    std::string error;
    ASSERT_TRUE(fd::parsePalette(pal, "palette.json", p, error)) << error;
    EXPECT_GE(p.size(), 24u);
    // Each comparison adds 0 or 1. A count above zero and below the palette's size means that at
    // least one paint is metallic and at least one is not.
    int metallic = 0;
    for (const fd::Paint& paint : p) metallic += paint.finish == fd::PaintFinish::Metallic;
    EXPECT_GT(metallic, 0);
    EXPECT_LT(metallic, static_cast<int>(p.size()));
    // The first paint is #D91A1A, so its red is 0xD9 = 217, and 217 / 255 is about 0.851. The
    // comparison is exact, so the parser must arrive at the very same float.
    EXPECT_EQ(p[0].colour.r, float(0xD9) / 255.0f);
}

// Covers both rules of the excerpt. Each byte outside printable ASCII becomes one question mark,
// so the two-byte character at the end of the second case gives two. Up to 40 characters stay
// whole; 41 are cut to 37 plus three dots, which makes 40 again.
TEST(DataFiles, ExcerptsArePrintableAndShort) {
    struct Case {
        std::string text, excerpt;
    } cases[] = {
        {"speed", "speed"},
        {"a\tb\nc\x01\x7f\xc3\xa4", "a?b?c????"},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(37, 'x') + "..."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fd::excerpt(c.text), c.excerpt) << c.text;
}

}  // namespace
