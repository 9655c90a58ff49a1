// Building the moped in the garage through the headless runner, as a player
// clicks it: a stage bought, worn by a ride's wear and repaired, a tune
// slider stepped up, the sale of the moped; then the next ride sets the
// moped up from the figures the garage saved.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "content/game_content.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "ride/bike_control.hpp"
#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"
#include "tests/engine/scene_fixture.hpp"

using json = nlohmann::json;

namespace {

class MopedBuilding : public fdtest::RunFolder {
protected:
    std::vector<json> run(const std::string& script) {
        last = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(script)});
        EXPECT_EQ(last.code, 0) << last.err;
        return fdtest::jsonDocuments(last.out);
    }
    static double valueOf(const json& st, const std::string& k) {
        return st.contains(k) ? st[k]["value"].get<double>() : 0;
    }
    fdtest::Result last;
};

// Moped 1 of the catalogue (speed 45, acceleration 40, wheelie 35, grip and
// durability 100) with exhaust stage 2 and the first slider at 1.2: speed
// 1.2 x 45 = 54, acceleration 1.2 x 42 = 50.4, grip 100 / 1.2 / 1.2 = 69.
TEST_F(MopedBuilding, BuyRepairTuneAndTheNextRideReadsTheFigures) {
    const std::vector<json> docs = run(
        "0.5 click openpartsmenu\n"
        "0.6 click enginegategorybutton0\n"
        "0.7 click buybuttonii3\n"  // stage 2: the question
        "0.8 click confirmyes\n"
        "0.85 dump\n"
        "0.9 send renderplace vahennaosienkuntoa\n"  // what a ride's end wears off
        "0.95 dump\n"
        "1.0 click enginegategorybutton0\n"
        "1.1 click buybuttonii3\n"  // the fitted stage: its repair
        "1.2 click confirmyes\n"
        "1.25 dump\n"
        "1.3 click openupgradesmenu\n"
        "1.4 click tuneplus1\n"
        "1.5 click tuneplus1\n"
        "2.5 dump\n"
        "3 click gotoplay\n"
        "3.2 click startracebutton\n"
        "5 dump\n");
    ASSERT_EQ(docs.size(), 10u) << last.err;
    const json &bought = docs[0], &worn = docs[2], &repaired = docs[4], &tuned = docs[6], &texts = docs[7];
    EXPECT_EQ(valueOf(bought, "coins"), 15000 - 300);
    EXPECT_EQ(valueOf(bought, "partinuse0"), 2);
    EXPECT_EQ(valueOf(bought, "partcondition0"), 100);
    EXPECT_EQ(valueOf(bought, "arvoacc"), 42) << "the exhaust adds its stage";
    const double wornTo = valueOf(worn, "partcondition0");
    EXPECT_LT(wornTo, 100);
    EXPECT_EQ(valueOf(repaired, "partcondition0"), 100);
    EXPECT_EQ(valueOf(repaired, "coins"), 15000 - 300 - 300) << "a repair costs the stage's price";
    EXPECT_EQ(valueOf(repaired, "partinuse0"), 2);

    EXPECT_FLOAT_EQ(static_cast<float>(valueOf(tuned, "slider1")), 1.2f);
    const int figures[5] = {54, 50, 35, 69, 100};
    const char* keys[5] = {"arvospeed", "arvoacc", "arvowheelie", "arvogrip", "arvodura"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(valueOf(tuned, keys[i]), figures[i]) << keys[i];
    EXPECT_EQ(texts["mopodynotext1"], "Top speed: 54Km/h");
    EXPECT_EQ(texts["mopodynotext4"], "Grip: 69/100");
    EXPECT_EQ(texts["coins"], "14 400");
    // The race started from the garage: the ride's figures are not rewritten.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(valueOf(docs[8], keys[i]), figures[i]) << keys[i];

    // The next ride on this save sets the moped up from those figures.
    std::string err;
    auto saved = fd::Store::open(store, err);
    ASSERT_TRUE(saved) << err;
    fdtest::SceneFixture ride(std::move(saved));
    fd::registerGameContent(ride.rt);
    ride.rt.loadScene(1);
    fd::Object* moped = nullptr;
    for (int frame = 0; frame < 300 && !moped; ++frame) {
        ride.frames(1);
        moped = ride.rt.scene()->find("mopo");
    }
    ASSERT_NE(moped, nullptr);
    ride.frames(2);  // the moped sets itself up as it starts
    const fd::BikeState& bike = moped->get<fd::BikeControl>()->state();
    EXPECT_EQ(bike.loadedSpeedFigure, 54);
    EXPECT_EQ(bike.accelerationFigure, 50);
    EXPECT_EQ(bike.baseGrip, 69);
    EXPECT_EQ(bike.loadedDurability, 100);
}

// The garage holds one of each object the windows look up by name: a
// look-up takes the first, so a second would go unseen.
TEST_F(MopedBuilding, TheGarageHasOneOfEachWindowObject) {
    const std::vector<json> docs = run("0.5 dump scene\n");
    ASSERT_EQ(docs.size(), 3u) << last.err;
    std::map<std::string, int> count;
    for (const json& o : docs[2]["objects"]) ++count[o["name"].get<std::string>()];
    for (const char* name : {"coins", "shopmenu", "partsmenu", "upgradeskehys", "sellmenu", "confirmbutton",
                             "Slider1", "Slider2", "Slider3", "mopodynotext1", "mopodynotext5", "sound1",
                             "sellnowbutton", "sellprizeinfo", "mopo1"})
        EXPECT_EQ(count[name], 1) << name;
}

// Selling through the sell window: half the price of moped 1 (3000), no
// moped in use, and the buttons that need one switched off.
TEST_F(MopedBuilding, SellingTheMopedInUse) {
    const std::vector<json> docs = run(
        "0.5 send sellmenu checkprize\n"
        "0.6 dump\n"
        "0.7 click sellnowbutton\n"
        "0.8 dump\n");
    ASSERT_EQ(docs.size(), 4u) << last.err;
    EXPECT_EQ(docs[1]["sellprizeinfo"], "Sell your\nPikku Porro\nfor 1500?");
    EXPECT_EQ(valueOf(docs[2], "coins"), 15000 + 1500);
    EXPECT_EQ(valueOf(docs[2], "mopoinuse"), 0);
    EXPECT_EQ(docs[3]["coins"], "16 500");
}

}  // namespace
