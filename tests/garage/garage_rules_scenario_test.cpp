// The garage's rules through the headless runner, as a player meets them:
// the first start's profile, the shop's selection per category and
// graphics setting, the storage moving whole moped records, the drive
// button with a broken moped, the garage's hint with no moped in use, and
// the screen capture with no screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/app/dump_documents.hpp"

using json = nlohmann::json;

namespace {

class GarageRules : public fdtest::ScriptRun {
protected:
    static int intOf(const json& st, const std::string& k) { return st.contains(k) ? st[k]["value"].get<int>() : 0; }
    static std::string textOf(const json& texts, const std::string& k) { return texts.value(k, "<none>"); }
};

// The 19 keys of a moped record in the record's order: the moped in use
// (slot < 0) or a storage slot.
std::vector<std::string> recordKeys(int slot) {
    const std::string s = slot < 0 ? "" : std::to_string(slot);
    std::vector<std::string> k{slot < 0 ? "mopoinuse" : "mopoinslot" + s};
    for (int c = 1; c <= 4; ++c)
        k.push_back(slot < 0 ? "usedcolor" + std::to_string(c) : "mopocolor" + std::to_string(c) + "inslot" + s);
    for (int p = 0; p < 7; ++p)
        k.push_back(slot < 0 ? "partinuse" + std::to_string(p) : "mopopart" + std::to_string(p) + "inslot" + s);
    for (int p = 0; p < 7; ++p)
        k.push_back(slot < 0 ? "partcondition" + std::to_string(p)
                             : "mopopartcondition" + std::to_string(p) + "inslot" + s);
    return k;
}

// A record of moped `moped` whose other values all differ from another
// record's with another `base`: colours, stages 0..4, conditions.
using Record = std::map<std::string, int>;
Record record(int slot, int moped, int base) {
    const std::vector<std::string> k = recordKeys(slot);
    Record r{{k[0], moped}};
    for (int c = 0; c < 4; ++c) r[k[size_t(1 + c)]] = base + c + 1;
    for (int p = 0; p < 7; ++p) {
        r[k[size_t(5 + p)]] = (base / 10 + p) % 5;
        r[k[size_t(12 + p)]] = 40 + base + p;
    }
    return r;
}
// The same values under another owner's keys.
Record movedTo(const Record& from, int fromSlot, int toSlot) {
    const std::vector<std::string> a = recordKeys(fromSlot), b = recordKeys(toSlot);
    Record to;
    for (size_t i = 0; i < a.size(); ++i) to[b[i]] = from.at(a[i]);
    return to;
}
std::vector<std::string> setArgs(const Record& r) {
    std::vector<std::string> args;
    for (const auto& [k, v] : r) args.insert(args.end(), {"--set", k + "=i:" + std::to_string(v)});
    return args;
}

TEST_F(GarageRules, TheFirstStartWritesExactlyTheStartingProfile) {
    const std::vector<json> docs = runScript("0.5 dump\n");
    ASSERT_EQ(docs.size(), 2u) << last.err;
    const json& st = docs[0];
    std::set<std::string> keys;
    for (auto it = st.begin(); it != st.end(); ++it) keys.insert(it.key());
    // The profile, the assembly's name and records, what the graphics
    // setting, the moped's figures, the turbo tune and the hint write at
    // every start, and the day check's first day.
    std::set<std::string> expected{"coins", "Switch", "newplayergarages", "mopoinuse", "myname", "reaction",
                                   "besttime8", "besttime4", "besttime1", "difficult", "shadow2", "arvospeed",
                                   "arvoacc", "arvowheelie", "arvogrip", "arvodura", "slider3", "firstmoped",
                                   "lastday"};
    for (int c = 1; c <= 4; ++c) expected.insert("usedcolor" + std::to_string(c));
    for (int p = 0; p < 7; ++p) expected.insert({"partinuse" + std::to_string(p), "partcondition" + std::to_string(p)});
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(intOf(st, "coins"), 15000);
    EXPECT_EQ(intOf(st, "Switch"), 4);
    EXPECT_EQ(intOf(st, "newplayergarages"), 1);
    EXPECT_EQ(intOf(st, "mopoinuse"), 1);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(intOf(st, "usedcolor" + std::to_string(c)), 0);
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(intOf(st, "partinuse" + std::to_string(p)), 0) << p;
        EXPECT_EQ(intOf(st, "partcondition" + std::to_string(p)), 100) << p;
    }
    EXPECT_EQ(textOf(docs[1], "cointext"), "Lets race now!\nGo to Drive & select\nJuniors 1/8 mile");
    EXPECT_EQ(textOf(docs[1], "garagehint"), "") << "a moped is in use";
}

// Walks every shop position of a category and reads each moped's name off
// the info card, then its number from the catalogue.
TEST_F(GarageRules, TheShopDrawsEachCategoryFromItsMopedsAsManyAsTheGraphicsAllow) {
    std::map<std::string, int> numbers;
    {
        std::ifstream in(std::string(FD_DATA_DIR) + "/catalogue.json");
        const json catalogue = json::parse(in);
        for (const json& m : catalogue["mopeds"]) numbers[m["namee"]] = m["mopo"];
    }
    struct Case {
        int high, category, seed;
        size_t count;
        int lowest, highest;
    };
    const Case cases[] = {{1, 0, 1, 10, 1, 12}, {1, 0, 2, 10, 1, 12}, {0, 0, 3, 4, 1, 12},
                          {1, 1, 1, 10, 13, 31}, {0, 1, 2, 4, 13, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "High " << c.high << ", category " << c.category << ", seed " << c.seed);
        std::string script = "0.5 click openshopbutton\n";
        if (c.category == 1) script += "0.7 click categorybutton2\n";
        double t = 1.0;
        for (size_t i = 0; i < 12; ++i, t += 0.2) {
            script += std::to_string(t) + " dump\n" + std::to_string(t + 0.1) + " click nextarrow\n";
        }
        const std::vector<json> docs = runScript(
            script, {"--seed", std::to_string(c.seed), "--set", "shadow2=i:" + std::to_string(c.high)});
        ASSERT_EQ(docs.size(), 24u) << last.err;
        std::vector<int> shown;
        for (size_t i = 0; i < 12; ++i) {
            const json& texts = docs[2 * i + 1];
            const std::string position = textOf(texts, "shopposition");
            const size_t at = std::min(i + 1, c.count);  // the next arrow stops at the last position
            EXPECT_EQ(position, "Moped " + std::to_string(at) + " / " + std::to_string(c.count));
            if (i >= c.count) continue;
            const std::string name = textOf(texts, "bikeshoptext1");
            ASSERT_TRUE(numbers.count(name)) << "no moped named " << name;
            shown.push_back(numbers[name]);
        }
        ASSERT_EQ(shown.size(), c.count);
        if (c.category == 0) {
            EXPECT_EQ(shown[0], 1) << "the first position is always moped 1";
        }
        for (int n : shown) {
            EXPECT_GE(n, c.lowest);
            EXPECT_LE(n, c.highest);
        }
    }
}

TEST_F(GarageRules, ReopeningTheShopDrawsANewSelection) {
    std::string script = "0.5 click openshopbutton\n";
    // Positions 1..9 of two visits, by the moped names on the card.
    auto visit = [&](double t0) {
        std::string s;
        for (int i = 0; i < 9; ++i) {
            const double t = t0 + 0.2 * i;
            s += std::to_string(t) + " click nextarrow\n" + std::to_string(t + 0.1) + " dump\n";
        }
        return s;
    };
    script += visit(1.0) + "3 click closebikeshop\n3.5 click openshopbutton\n" + visit(4.0);
    const std::vector<json> docs = runScript(script);
    ASSERT_EQ(docs.size(), 36u) << last.err;
    std::vector<std::string> first, second;
    for (size_t i = 0; i < 9; ++i) {
        first.push_back(textOf(docs[2 * i + 1], "bikeshoptext1"));
        second.push_back(textOf(docs[18 + 2 * i + 1], "bikeshoptext1"));
    }
    EXPECT_NE(first, second) << "nine draws of twelve mopeds came out the same twice";
}

// Swap the moped in use with slot 0, store the one now in use in the
// empty slot 1, then take slot 0's back: each time all 19 values of both
// records go where they belong.
TEST_F(GarageRules, StoreTakeAndSwapMoveAllNineteenValues) {
    const Record inUse = record(-1, 3, 0), slot0 = record(0, 7, 10);
    std::vector<std::string> args = setArgs(inUse);
    const std::vector<std::string> more = setArgs(slot0);
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--set", "newplayergarages=i:1", "--set", "firstmoped=i:1"});
    const std::vector<json> docs = runScript(
        "0.5 click openstoragebutton\n"
        "1.5 click buybike\n"  // swap with slot 0
        "1.7 dump\n"
        "2 click openstoragebutton\n"
        "3 click nextarrow\n"
        "3.5 click buybike\n"  // store into slot 1
        "3.7 dump\n"
        "4 click openstoragebutton\n"
        "5 click buybike\n"  // take slot 0
        "5.2 dump\n",
        args);
    ASSERT_EQ(docs.size(), 6u) << last.err;
    auto expectRecord = [&](const json& st, const Record& want, const char* what) {
        for (const auto& [k, v] : want) EXPECT_EQ(intOf(st, k), v) << what << ": " << k;
    };
    const json &swapped = docs[0], &stored = docs[2], &taken = docs[4];
    expectRecord(swapped, movedTo(slot0, 0, -1), "swap: slot 0's moped in use");
    expectRecord(swapped, movedTo(inUse, -1, 0), "swap: the old moped in slot 0");

    expectRecord(stored, movedTo(slot0, 0, 1), "store: the moped in use in slot 1");
    EXPECT_EQ(intOf(stored, "mopoinuse"), 0);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(intOf(stored, "usedcolor" + std::to_string(c)), 0);
    EXPECT_EQ(textOf(docs[3], "garagehint"), "No moped in use\nGet one in the Shop\nor from the Storage");

    expectRecord(taken, inUse, "take: slot 0's moped in use with all it had");
    EXPECT_EQ(intOf(taken, "mopoinslot0"), 0) << "slot 0 is empty";
    expectRecord(taken, movedTo(slot0, 0, 1), "take: slot 1 untouched");
    EXPECT_EQ(textOf(docs[5], "garagehint"), "");
}

// The drive button checks the parts: a broken moped (any slot but the
// nitro's at 0 or below) gets the repair message and the parts menu, any
// other the race window; no wear either way.
TEST_F(GarageRules, TheDriveButtonOpensThePartsMenuForABrokenMoped) {
    struct Case {
        int slot, condition;
        bool broken;
    };
    const Case cases[] = {{2, 0, true}, {6, -5, true}, {0, 1, false}, {3, -50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " at " << c.condition);
        const std::string key = "partcondition" + std::to_string(c.slot);
        const std::vector<json> docs = runScript(
            "0.5 click gotoplay\n0.6 dump scene\n",
            {"--set", "newplayergarages=i:1", "--set", "firstmoped=i:1", "--set", "mopoinuse=i:1", "--set",
             "partcondition0=i:100", "--set", "partcondition1=i:100", "--set", "partcondition2=i:100", "--set",
             "partcondition4=i:100", "--set", "partcondition5=i:100", "--set", "partcondition6=i:100", "--set",
             key + "=i:" + std::to_string(c.condition)});
        ASSERT_EQ(docs.size(), 3u) << last.err;
        const double parts = fdtest::objectAt(docs[2], "Canvas/partsmenu")["position"][0];
        const double races = fdtest::objectAt(docs[2], "Canvas/levelwindow")["position"][0];
        EXPECT_EQ(parts == 0, c.broken);
        EXPECT_EQ(races == 0, !c.broken);
        EXPECT_EQ(textOf(docs[1], "cointext") == "Repair your bike first", c.broken) << textOf(docs[1], "cointext");
        EXPECT_EQ(intOf(docs[0], key), c.condition) << "the drive button wears nothing";
    }
}

// Selling the first moped while the first start's hint is still up: the
// hint to go racing goes, the garage says where to get a moped, and a
// bought one clears it.
TEST_F(GarageRules, WithNoMopedInUseTheHintPointsToTheShop) {
    const std::vector<json> docs = runScript(
        "0.5 click opensellmenu\n"
        "1 click sellnowbutton\n"
        "1.2 dump\n"
        "1.5 click openshopbutton\n"
        "2 click buybike\n"
        "2.2 dump\n");
    ASSERT_EQ(docs.size(), 4u) << last.err;
    EXPECT_EQ(intOf(docs[0], "mopoinuse"), 0) << "sold";
    EXPECT_FALSE(docs[1].contains("cointext")) << "no hint to go racing without a moped: " << docs[1].dump(1);
    EXPECT_EQ(textOf(docs[1], "garagehint"), "No moped in use\nGet one in the Shop\nor from the Storage");
    EXPECT_EQ(intOf(docs[2], "mopoinuse"), 1) << "bought the shop's first moped";
    EXPECT_EQ(textOf(docs[3], "garagehint"), "");
}

TEST_F(GarageRules, TheScreenCaptureHeadlessSaysThereIsNothingToCapture) {
    const std::vector<json> docs = runScript("0.5 send screencapture Capture\n0.6 dump\n");
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_NE(last.err.find("capture: nothing to capture: no window, so there is no screen to capture"),
              std::string::npos)
        << last.err;
}

}  // namespace
