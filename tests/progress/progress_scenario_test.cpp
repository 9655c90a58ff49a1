// The progression seen through the headless runner: the garage's
// achievement list, the day check on pinned dates, the coin offer and the
// expert switch, and a scripted ride whose stunts show up in the list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/dump_documents.hpp"

namespace {

using fdtest::objectAt;
using nlohmann::json;

class Progression : public fdtest::ScriptRun {
protected:
    static std::string row(int n) {
        return "Canvas/achievementlist/achievementwindow/achievementrows/achi" + std::to_string(n);
    }
    static const json& button(const json& scene, int n) {
        return objectAt(scene, row(n) + "/achibutton" + std::to_string(n))["ui"];
    }
    // The list opened on a garage start with these saved values: the
    // store, the texts and the scene.
    std::vector<json> openList(std::vector<std::string> sets, const std::string& more = "") {
        std::vector<std::string> args{"--date", "2026-03-04"};
        for (const std::string& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        return runScript("0.5 click openachievements\n" + more + "1 dump scene\n", args);
    }
};

TEST_F(Progression, TheListShowsEachEntrysProgressAndWhatCanBeClaimed) {
    struct Case {
        std::vector<std::string> sets;
        int n;
        const char* text;
        bool claimable;
        const char* sprite;
    };
    const Case cases[] = {
        {{"myrecord=f:999.5"}, 1, "1000/1000", true, "achicash"},
        {{"myrecord=f:999.5"}, 3, "1000/10000", false, "achilocked"},
        {{"myrecord=f:10000"}, 3, "10000/10000", false, "achilocked"},
        {{"fastest=i:250"}, 47, "100/100", true, "achicash"},
        {{"fastest=i:250"}, 48, "200/200", true, "achicash"},
        {{"fastest=i:250"}, 49, "250/300", false, "achilocked"},
        {{"myrecord2=f:5000", "achidone5=i:1"}, 5, "", false, "achidone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets[0] + ", entry " + std::to_string(c.n));
        std::filesystem::remove(store);
        const std::vector<json> docs = openList(c.sets);
        ASSERT_EQ(docs.size(), 3u) << last.err;
        EXPECT_EQ(docs[1]["achiprogress" + std::to_string(c.n)], c.text);
        EXPECT_EQ(button(docs[2], c.n)["button"]["interactable"], c.claimable);
        EXPECT_EQ(button(docs[2], c.n)["image"]["sprite"], c.sprite);
    }
}

TEST_F(Progression, AClaimPaysOnceAndTheButtonRefusesASecondPress) {
    runScript("0.1 dump\n", {"--date", "2026-03-04"});  // the first start's profile
    std::vector<json> docs = openList({"myrecord=f:1500", "coins=i:700"}, "0.6 click achibutton1\n");
    ASSERT_EQ(docs.size(), 3u) << last.err;
    EXPECT_EQ(docs[0]["coins"]["value"], 50700);
    EXPECT_EQ(docs[0]["achidone1"]["value"], 1);
    EXPECT_EQ(docs[1]["achiprogress1"], "");
    EXPECT_EQ(docs[1]["coins"], "50 700");
    EXPECT_EQ(button(docs[2], 1)["button"]["interactable"], false);
    EXPECT_EQ(button(docs[2], 1)["image"]["sprite"], "achidone");

    // On the next start the entry is still claimed; a press is refused.
    fdtest::Result r = fdtest::runMoped({"--headless", "--store", store, "--date", "2026-03-04", "--script",
                                         writeScript("0.5 click openachievements\n0.6 click achibutton1\n"),
                                         "--seconds", "1", "--dump-store"});
    EXPECT_EQ(r.code, 1) << "the press is refused";
    EXPECT_NE(r.err.find("\"achibutton1\" has nothing that takes a click"), std::string::npos) << r.err;
    EXPECT_EQ(fdtest::jsonDocuments(r.out).at(0)["coins"]["value"], 50700);
}

TEST_F(Progression, TheListWorksWithTheMouseAndItsPagesStopAtTheEnds) {
    runScript("0.1 dump\n", {"--date", "2026-03-04"});
    // A tap on the column's button, the wheel a notch towards the player
    // (a row down), a tap on the top row's button: entry 2, 5000 m.
    std::vector<json> docs = runScript(
        "0.5 drag 1200 392 1200 392 0.05\n1 wheel -1\n1.2 drag 975 196 975 196 0.05\n1.5 dump\n"
        "1.6 click achievementsdown\n1.7 click achievementsdown\n1.8 dump\n"
        "2 wheel -3\n2.1 dump\n2.2 click achievementsup\n2.3 wheel 20\n2.4 dump\n",
        {"--date", "2026-03-04", "--set", "myrecord=f:6000"});
    ASSERT_EQ(docs.size(), 8u) << last.err;
    EXPECT_EQ(docs[0]["achidone2"]["value"], 1);
    EXPECT_FALSE(docs[0].contains("achidone1")) << "the row under the tap was entry 2";
    EXPECT_EQ(docs[0]["coins"]["value"], 65000);
    EXPECT_EQ(docs[1]["achievementposition"], "2-7 of 54");
    EXPECT_EQ(docs[3]["achievementposition"], "14-19 of 54");
    EXPECT_EQ(docs[5]["achievementposition"], "17-22 of 54");
    EXPECT_EQ(docs[7]["achievementposition"], "1-6 of 54");
    docs = runScript("0.5 click openachievements\n"
                         "0.6 click achievementsdown\n0.7 click achievementsdown\n0.8 click achievementsdown\n"
                         "0.9 click achievementsdown\n1 click achievementsdown\n1.1 click achievementsdown\n"
                         "1.2 click achievementsdown\n1.3 click achievementsdown\n1.4 click achievementsdown\n"
                         "1.5 click achievementsdown\n2 dump\n",
                     {"--date", "2026-03-04"});
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_EQ(docs[1]["achievementposition"], "49-54 of 54");
}

TEST_F(Progression, TheDayCheckCountsCalendarDaysByTheirNumber) {
    const std::vector<std::string> dayKeys{"howmanyday", "dailyrecord", "doublecoinswatched", "ridery422et4"};
    auto startOn = [&](const std::string& date, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--date", date};
        args.insert(args.end(), extra.begin(), extra.end());
        return runScript("0.3 dump scene\n", args);
    };
    auto panels = [](const json& scene) {
        int n = 0;
        for (const json& o : scene["objects"]) n += o["path"] == "Canvas/ridermainos";
        return n;
    };

    // The very first start writes the day and nothing else of the day's.
    std::vector<json> docs = startOn("2026-02-04");
    ASSERT_EQ(docs.size(), 3u) << last.err;
    EXPECT_EQ(docs[0]["lastday"]["value"], "4");
    for (const std::string& k : dayKeys) EXPECT_FALSE(docs[0].contains(k)) << k;
    EXPECT_EQ(panels(docs[2]), 0);

    // The 5th after the 4th: a day counted, the day's counters cleared and
    // the panel on the canvas, once.
    docs = startOn("2026-02-05", {"--set", "dailyrecord=f:42.5", "--set", "doublecoinswatched=i:2"});
    ASSERT_EQ(docs.size(), 3u) << last.err;
    EXPECT_EQ(docs[0]["howmanyday"]["value"], 1);
    EXPECT_EQ(docs[0]["dailyrecord"]["value"], 0.0);
    EXPECT_EQ(docs[0]["doublecoinswatched"]["value"], 0);
    EXPECT_EQ(docs[0]["lastday"]["value"], "5");
    ASSERT_EQ(panels(docs[2]), 1);
    EXPECT_EQ(objectAt(docs[2], "Canvas/ridermainos")["position"], json::array({0.0, 0.0, 0.0}));

    // The 5th of the next month is the same day: nothing counted.
    docs = startOn("2026-03-05", {"--set", "dailyrecord=f:30"});
    EXPECT_EQ(docs[0]["howmanyday"]["value"], 1);
    EXPECT_EQ(docs[0]["dailyrecord"]["value"], 30.0);
    EXPECT_EQ(panels(docs[2]), 0);

    // Another new day: counted, no second panel.
    docs = startOn("2026-03-06");
    EXPECT_EQ(docs[0]["howmanyday"]["value"], 2);
    EXPECT_EQ(panels(docs[2]), 0);
}

TEST_F(Progression, TheBackKeyInTheGarageQuits) {
    const std::vector<json> docs = runScript("0.5 key back\n1 dump\n", {"--date", "2026-03-04"});
    EXPECT_TRUE(docs.empty()) << "the game quit before the dump";
}

TEST_F(Progression, TheOfferNeedsItsWholePrice) {
    struct Case {
        int coins;
        int after;
        double panelX;  // where the offer panel is after the press: a new garage has it out of view
    };
    for (const Case c : {Case{10000, 0, 9990}, Case{9999, 9999, 0}}) {
        SCOPED_TRACE(c.coins);
        std::filesystem::remove(store);
        runScript("0.1 dump\n", {"--date", "2026-03-04"});
        const std::vector<json> docs =
            runScript("0.5 click opencoinoffer\n0.6 click coinofferbuy\n1 dump scene\n",
                      {"--date", "2026-03-04", "--set", "coins=i:" + std::to_string(c.coins)});
        ASSERT_EQ(docs.size(), 3u) << last.err;
        EXPECT_EQ(docs[0]["coins"]["value"], c.after);
        EXPECT_EQ(docs[0].contains("howmany"), c.after != c.coins);
        EXPECT_EQ(objectAt(docs[2], "Canvas/coinoffers")["position"][0], c.panelX);
    }
}

TEST_F(Progression, TheExpertSwitchIsSavedAndTheGarageStartsAgainWithIt) {
    const std::vector<json> docs = runScript("0.5 click Toggle\n1 dump scene\n", {"--date", "2026-03-04"});
    ASSERT_EQ(docs.size(), 3u) << last.err;
    EXPECT_EQ(docs[0]["expertmode"]["value"], 1);
    const json& toggle = objectAt(docs[2], "Canvas/alapalkkiparent/garagescreen/optionscolumn/expertrow/Toggle");
    EXPECT_EQ(toggle["ui"]["toggle"]["on"], true);
}

TEST_F(Progression, ARiddenWheelieAndDonutsShowInTheList) {
    // The highway: a wheelie in first gear, then full lock at a crawl.
    std::vector<json> ride = runScript(
        "0.5 click starthighwaybutton\n3 hold throttle\n10 release throttle\n12 hold throttle\n12 tilt 1\n34 dump\n",
        {"--date", "2026-03-04"});
    ASSERT_EQ(ride.size(), 2u) << last.err;
    const json& saved = ride[0];
    const float wheelies = saved["totalwheelies"]["value"].get<float>();
    EXPECT_GT(wheelies, 10);
    EXPECT_EQ(saved["myrecord2"]["value"].get<float>(), wheelies) << "all of it in this one ride";
    EXPECT_GE(saved["donutsrecord"]["value"].get<int>(), 1);
    EXPECT_EQ(saved["stuntsrecord"]["value"].get<int>(), saved["donutsrecord"]["value"].get<int>() + 1)
        << "the donuts and the one long wheelie";
    EXPECT_FALSE(saved.contains("fliprecord")) << "no flip on a flat road";

    // Back in the garage the list shows it.
    std::vector<json> docs = runScript("0.5 click openachievements\n1 dump\n", {"--date", "2026-03-04"});
    ASSERT_EQ(docs.size(), 2u) << last.err;
    EXPECT_EQ(docs[1]["achiprogress10"], "10/10");
    EXPECT_EQ(docs[1]["achiprogress21"], std::to_string(saved["donutsrecord"]["value"].get<int>()) + "/5");
    EXPECT_EQ(docs[1]["achiprogress13"], std::to_string(saved["stuntsrecord"]["value"].get<int>()) + "/50");
    EXPECT_EQ(docs[1]["achiprogress17"], "0/5");
}

}  // namespace
