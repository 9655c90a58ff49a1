// A new player's first visit with the pointer only, through the headless
// runner from an empty store: the screenshot script
// docs/screenshots/walkthrough.txt with every shot turned into a dump, so
// the pictures and this test walk the same screen points. Each press goes
// to the UI as a mouse click would: a button hidden behind a window, moved
// out of view or left without an operation stops the walk here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

// What the store holds (and the screen shows) at each shot: the dumps of
// the steps, by the shot's file name.
struct Step {
    json store, texts, scene;
};

class Walkthrough : public fdtest::RunFolder {
protected:
    // Runs the screenshot script with its shots as dumps; a shot named in
    // `withScene` dumps the scene too.
    std::map<std::string, Step> walk(const std::vector<std::string>& withScene) {
        std::ifstream in(std::string(FD_SOURCE_DIR) + "/docs/screenshots/walkthrough.txt");
        EXPECT_TRUE(in) << "no walkthrough script";
        std::string line, script;
        std::vector<std::string> shots;
        while (std::getline(in, line)) {
            const size_t at = line.find(" shot ");
            if (at == std::string::npos) {
                script += line + "\n";
                continue;
            }
            const std::string name = line.substr(at + 6);
            bool scene = false;
            for (const std::string& n : withScene) scene = scene || n == name;
            script += line.substr(0, at) + (scene ? " dump scene\n" : " dump\n");
            shots.push_back(name);
        }
        const fdtest::Result r =
            fdtest::runMoped({"--headless", "--store", store, "--seed", "4", "--script", writeScript(script)});
        EXPECT_EQ(r.code, 0) << r.err;
        const std::vector<json> docs = fdtest::jsonDocuments(r.out);
        std::map<std::string, Step> steps;
        size_t d = 0;
        for (const std::string& name : shots) {
            Step& s = steps[name];
            if (d + 1 >= docs.size()) break;
            s.store = docs[d++];
            s.texts = docs[d++];
            for (const std::string& n : withScene)
                if (n == name && d < docs.size()) s.scene = docs[d++];
        }
        EXPECT_EQ(d, docs.size()) << "the dumps and the shots do not pair up";
        return steps;
    }
    static int intOf(const json& st, const std::string& k) {
        return st.contains(k) ? st[k]["value"].get<int>() : 0;
    }
};

}  // namespace

TEST_F(Walkthrough, SellBuyFitPaintRaceChallengeOneAndComeBack) {
    std::map<std::string, Step> steps =
        walk({"walk_14_challenge_start.png", "walk_18_back_in_garage.png"});
    ASSERT_EQ(steps.size(), 18u);
    auto at = [&](const char* shot) -> const json& { return steps[shot].store; };

    // The first start: the starting coins and moped 1 in use.
    EXPECT_EQ(intOf(at("walk_01_first_start.png"), "coins"), 15000);
    EXPECT_EQ(intOf(at("walk_01_first_start.png"), "mopoinuse"), 1);
    // The sell window offers the moped; Sell pays the offer and empties the
    // garage.
    const json& offer = steps["walk_02_sell_window.png"].texts;
    EXPECT_NE(offer.value("sellprizeinfo", "").find("1500"), std::string::npos) << offer.dump(1);
    const json& sold = at("walk_03_sold.png");
    EXPECT_EQ(intOf(sold, "coins"), 16500);
    EXPECT_EQ(intOf(sold, "mopoinuse"), 0);
    // The shop's next moped is bought (shop mopeds are free) and is the one
    // in use.
    const json& bought = at("walk_05_bought.png");
    const int moped = intOf(bought, "mopoinuse");
    EXPECT_GT(moped, 1) << "another moped than the one sold";
    EXPECT_EQ(intOf(bought, "coins"), 16500);
    // Tyres stage 1 is fitted after the confirmation, at its price.
    const json& fitted = at("walk_08_part_fitted.png");
    EXPECT_EQ(intOf(at("walk_07_confirm.png"), "partinuse2"), 0) << "the confirmation buys nothing by itself";
    EXPECT_EQ(intOf(fitted, "partinuse2"), 1);
    EXPECT_EQ(intOf(fitted, "partcondition2"), 100);
    EXPECT_EQ(intOf(fitted, "coins"), 16200);
    // A paint picked is only a preview until the job is bought.
    EXPECT_EQ(intOf(at("walk_10_painted_preview.png"), "usedcolor1"), 0);
    const json& painted = at("walk_11_painted.png");
    EXPECT_NE(intOf(painted, "usedcolor1"), 0);
    EXPECT_LT(intOf(painted, "coins"), 16200);
    EXPECT_EQ(intOf(painted, "mopoinuse"), moped);
    // Challenge 1 starts from the list with the moped just bought.
    const Step& start = steps["walk_14_challenge_start.png"];
    EXPECT_EQ(start.scene["scene"]["index"], 1);
    EXPECT_EQ(intOf(start.store, "maa"), 1);
    // The result is on screen, and back in the garage it is kept: won,
    // challenge 2 open and the winnings paid, the moped with its part and
    // paint still in use.
    const json& result = steps["walk_17_result.png"].texts;
    EXPECT_NE(result.value("mytime1", ""), "") << result.dump(1);
    EXPECT_NE(result.value("totalpoints", ""), "");
    const Step& back = steps["walk_18_back_in_garage.png"];
    EXPECT_EQ(back.scene["scene"]["index"], 0);
    EXPECT_EQ(intOf(back.store, "maaunlocked1"), 1);
    EXPECT_EQ(intOf(back.store, "maaunlockedd2"), 1);
    EXPECT_EQ(intOf(back.store, "maa"), 2);
    EXPECT_GT(intOf(back.store, "coins"), intOf(painted, "coins"));
    EXPECT_EQ(intOf(back.store, "mopoinuse"), moped);
    EXPECT_EQ(intOf(back.store, "partinuse2"), 1);
    EXPECT_EQ(intOf(back.store, "usedcolor1"), intOf(painted, "usedcolor1"));
}
