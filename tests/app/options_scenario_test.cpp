// The garage's options column through the headless runner: the records
// window shows the first start's records and, on a later start, the saved
// ones in their formats; the coin shop comes and goes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/dump_documents.hpp"
#include "tests/app/run_moped.hpp"

using json = nlohmann::json;

namespace {

using OptionsScenario = fdtest::ScriptRun;

TEST_F(OptionsScenario, TheRecordsWindowShowsTheSavedRecordsInTheirFormats) {
    struct Case {
        std::vector<std::string> set;
        std::vector<std::pair<const char*, const char*>> texts;
    };
    const Case cases[] = {
        // The first start's profile: reaction 6 s, no best times yet.
        {{},
         {{"wheelie record", "Wheelie record: 0 M."},
          {"reaction record", "Reaction record: 6 s."},
          {"time record", "Best 1/4 mile: -"},
          {"time record2", "Best 1/8 mile: -"},
          {"time record3", "Best  mile: -"}}},
        {{"--set", "besttime4=f:12.34", "--set", "besttime8=f:7.5", "--set", "reaction=f:0.512", "--set",
          "myrecord=f:87.6", "--set", "fastest=i:61", "--set", "maxspeed=i:104"},
         {{"wheelie record", "Wheelie record: 88 M."},
          {"max wheeliespeed", "Max wheelie speed: 61 Km/h"},
          {"speed record", "Max speed: 104 Km/h"},
          {"reaction record", "Reaction record: 0.512 s."},
          {"time record", "Best 1/4 mile: 12.34 S."},
          {"time record2", "Best 1/8 mile: 7.5 S."},
          {"time record3", "Best  mile: -"}}},
    };
    for (const Case& c : cases) {
        const std::vector<json> docs = runScript("0.5 click openstatsbutton\n0.6 dump\n", c.set);
        ASSERT_EQ(docs.size(), 2u) << last.err;
        for (const auto& [name, text] : c.texts) {
            ASSERT_TRUE(docs[1].contains(name)) << name;
            EXPECT_EQ(docs[1][name].get<std::string>(), text) << name;
        }
    }
}

TEST_F(OptionsScenario, TheCoinShopOpensFromItsButtonAndCloses) {
    const std::vector<json> docs =
        runScript("0.5 click opencoinshopbutton\n0.6 dump scene\n0.7 click coinshopclose\n0.8 dump scene\n");
    ASSERT_EQ(docs.size(), 6u) << last.err;
    auto shopX = [](const json& scene) {
        for (const json& o : scene["objects"])
            if (o["path"] == "Canvas/shopmenu") return o["position"][0].get<double>();
        return -1.0;
    };
    EXPECT_EQ(shopX(docs[2]), 0);
    EXPECT_EQ(shopX(docs[5]), 9990);
}

}  // namespace
