// The garage through the headless runner, as a player clicks it: the first
// start, the shop, the parking hall and back to a race.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

class GarageScenario : public fdtest::ScriptRun {
protected:
    static int intOf(const json& st, const std::string& k) { return st.contains(k) ? st[k]["value"].get<int>() : 0; }
};

TEST_F(GarageScenario, StartsHeadlessWithAGarageLine) {
    last = fdtest::runMoped({"--headless", "--store", store, "--seconds", "2"});
    ASSERT_EQ(last.code, 0) << last.err;
    EXPECT_NE(last.err.find("garage: moped 1 on show, 15 000 coins"), std::string::npos) << last.err;
}

TEST_F(GarageScenario, FirstStartShowsTheFirstMopedHintOnce) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first start" : "second start");
        const std::vector<json> docs = runScript("0.5 dump\n");
        ASSERT_EQ(docs.size(), 2u) << last.err;
        EXPECT_EQ(intOf(docs[0], "coins"), 15000);
        EXPECT_EQ(intOf(docs[0], "mopoinuse"), 1);
        EXPECT_EQ(docs[1].contains("cointext"), first) << docs[1].dump(1);
    }
}

// The shop's selection, counted in the scene dump: ten mopeds with High
// graphics, four with Low; the small ones start with moped 1.
TEST_F(GarageScenario, ShopShowsTenOrFourMopedsByTheGraphicsSetting) {
    for (int high : {1, 0}) {
        SCOPED_TRACE(high ? "High" : "Low");
        const std::vector<json> docs =
            runScript("0.5 click openshopbutton\n1 dump scene\n", {"--set", "shadow2=i:" + std::to_string(high)});
        ASSERT_EQ(docs.size(), 3u) << last.err;
        int models = 0;
        const std::string shop = "garageparent/shophall/kauppamopot/";
        for (const json& o : docs[2]["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(shop, 0) == 0 && path.find('/', shop.size()) == std::string::npos) ++models;
        }
        EXPECT_EQ(models, high ? 10 : 4);
        EXPECT_EQ(docs[1]["bikeshoptext1"], "Pikku Porro") << "position 0 is moped 1";
        EXPECT_EQ(docs[1]["shopposition"], high ? "Moped 1 / 10" : "Moped 1 / 4");
    }
}

// Store the first moped, buy a shop moped (the first of the small ones is
// always moped 1), swap the two and ride the next challenge on the stored
// one's parts.
TEST_F(GarageScenario, StoreBuySwapAndRace) {
    const std::vector<json> docs = runScript(
        "0.5 click openshopbutton\n"
        "1 click buybike\n"  // refused: a moped is in use
        "1.1 dump\n"
        "1.2 click closebikeshop\n"
        "1.5 click openstoragebutton\n"
        "2 click buybike\n"  // store
        "2.1 dump\n"
        "2.5 click openshopbutton\n"
        "3 click buybike\n"  // buy moped 1 again
        "3.5 click openstoragebutton\n"
        "4 click buybike\n"  // swap
        "4.1 dump\n"
        "4.5 click gotoplay\n"
        "5 click startracebutton\n"
        "6 dump scene\n",
        {"--set", "partinuse2=i:3", "--set", "partcondition6=i:57", "--set", "newplayergarages=i:1", "--set",
         "firstmoped=i:1", "--set", "mopoinuse=i:1", "--set", "coins=i:900", "--set", "partcondition0=i:90", "--set",
         "partcondition1=i:90", "--set", "partcondition2=i:90", "--set", "partcondition4=i:90", "--set",
         "partcondition5=i:90"});
    ASSERT_EQ(docs.size(), 9u) << last.err;
    const json &refused = docs[0], &refusedTexts = docs[1];
    EXPECT_EQ(intOf(refused, "mopoinuse"), 1);
    EXPECT_EQ(refusedTexts["cointext"], "You have bike in use\nStore or sell\nold bike first");
    const json& stored = docs[2];
    EXPECT_EQ(intOf(stored, "mopoinuse"), 0);
    EXPECT_EQ(intOf(stored, "mopoinslot0"), 1);
    EXPECT_EQ(intOf(stored, "mopopart2inslot0"), 3);
    EXPECT_EQ(intOf(stored, "mopopartcondition6inslot0"), 57);
    const json& swapped = docs[4];
    EXPECT_EQ(intOf(swapped, "mopoinuse"), 1);
    EXPECT_EQ(intOf(swapped, "partinuse2"), 3) << "the stored moped's parts are in use again";
    EXPECT_EQ(intOf(swapped, "partcondition6"), 57);
    EXPECT_EQ(intOf(swapped, "mopopart2inslot0"), 0) << "the shop's moped went into the slot";
    EXPECT_EQ(intOf(swapped, "mopopartcondition6inslot0"), 100);
    EXPECT_EQ(intOf(swapped, "coins"), 900) << "shop mopeds cost nothing";
    const json& race = docs[8];
    EXPECT_EQ(race["scene"]["index"], 1);
    EXPECT_EQ(intOf(docs[6], "maa"), 1) << "the next challenge is the first";
    EXPECT_FALSE(race["moped"].is_null());
}

// In a window the garage draws its room, the moped on show and the amber
// drive button at the bar's right end.
TEST_F(GarageScenario, DrawsInAWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    const std::string shot = (dir / "garage.png").string();
    last = fdtest::runMoped({"--store", store, "--script", writeScript("1 shot " + shot + "\n")});
    ASSERT_EQ(last.code, 0) << last.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px);
    ASSERT_EQ(w, 1280);
    auto at = [&](int x, int y) { return px + (size_t(y) * size_t(w) + size_t(x)) * 3; };
    const unsigned char* drive = at(1145, 640);
    EXPECT_GT(drive[0], 200);
    EXPECT_GT(drive[1], 130);
    EXPECT_LT(drive[2], 90);
    // The showroom's middle is no flat colour: the moped stands there.
    int low = 255, high = 0;
    for (int x = 420; x < 860; x += 4) {
        const int l = at(x, 380)[1];
        low = std::min(low, l);
        high = std::max(high, l);
    }
    EXPECT_GT(high - low, 60);
    stbi_image_free(px);
}

}  // namespace

// The paint window through the runner: paint the body, buy the job, then
// store the moped and take it back with its paint.
TEST_F(GarageScenario, PaintTheBodyStoreItAndTakeItBack) {
    const std::vector<json> docs = runScript(
        "0.5 send savepaintbutton openpaintmenu\n"
        "0.6 click selectbodypaint\n"
        "0.7 click palettebutton17\n"
        "0.8 click savepaintbutton\n"
        "0.9 dump\n"
        "1.2 click openstoragebutton\n"
        "1.7 click buybike\n"  // store
        "1.8 dump\n"
        "2.2 click openstoragebutton\n"
        "2.7 click buybike\n"  // take
        "2.8 dump\n");
    ASSERT_EQ(docs.size(), 6u) << last.err;
    EXPECT_EQ(intOf(docs[0], "usedcolor1"), 17);
    EXPECT_EQ(intOf(docs[0], "coins"), 14500) << "moped 1's paint job: 500 coins";
    EXPECT_EQ(docs[1]["coins"], "14 500");
    EXPECT_EQ(docs[1]["paintname"], "Candy apple red (metallic)");
    EXPECT_EQ(intOf(docs[2], "mopocolor1inslot0"), 17);
    EXPECT_EQ(intOf(docs[2], "usedcolor1"), 0);
    EXPECT_EQ(intOf(docs[4], "usedcolor1"), 17);
    EXPECT_EQ(intOf(docs[4], "mopoinuse"), 1);
}
