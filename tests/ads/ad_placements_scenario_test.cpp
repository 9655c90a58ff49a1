// The ad placements through the headless runner, with the ads service's
// scripted answers (the runner's "ads" verb): the garage's reward, paid
// once per watched ad; no reward outside the garage; the app-open ad's
// expiry; shows before anything is loaded; load errors; a second show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/dump_documents.hpp"

namespace {

using fdtest::ScriptRun;

// Compares whole lines, so an expected text must match its log line from first to last character;
// a line with anything extra counts as none.
int count(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    int n = 0;
    for (std::string l; std::getline(in, l);)
        if (l == line) ++n;
    return n;
}

int coins(const nlohmann::json& storeDump) {
    // A key missing from the dump reads as 0. The contains check comes first because a const json
    // must not be indexed with an absent key.
    return storeDump.contains("coins") ? storeDump["coins"]["value"].get<int>() : 0;
}

// A store dump: every key with its type and value.
bool isStore(const nlohmann::json& d) {
    // The emptiness check has to precede begin(). A texts dump maps names to plain strings, so it
    // fails the is_object test on its first entry, and a scene dump is ruled out by its "objects".
    return d.is_object() && !d.empty() && !d.contains("objects") && d.begin()->is_object() &&
           d.begin()->contains("type");
}

// The store dumps and the scene dumps of a run, in order.
std::vector<nlohmann::json> pick(const std::vector<nlohmann::json>& docs, bool stores) {
    // The matches are copied, so the result stays valid without docs.
    std::vector<nlohmann::json> out;
    for (const auto& d : docs)
        if (stores ? isStore(d) : d.contains("objects")) out.push_back(d);
    return out;
}

// The runs leave the log in last.err, where the tests count ad messages, and return the dumped
// documents, where they read coins and scene objects.
class AdPlacementsScenario : public ScriptRun {
protected:
    const nlohmann::json& lastStore(const std::vector<nlohmann::json>& docs) {
        // Searches from the back, so the newest store wins. The result refers into docs, which the
        // caller must keep alive while using it.
        for (auto it = docs.rbegin(); it != docs.rend(); ++it)
            if (isStore(*it)) return *it;
        ADD_FAILURE() << "no store dump";
        // Static, so the returned reference outlives the call; coins() reads 0 from this null
        // value.
        static const nlohmann::json none;
        return none;
    }
};

constexpr const char* kFills = "0 ads fill interstitial\n0 ads fill rewarded\n";

TEST_F(AdPlacementsScenario, AWatchedRewardedAdInTheGaragePaysOnceAndHidesTheOffer) {
    // The dump at 1.0 records the coins before the show. "dump scene" prints store, texts and
    // scene, so the one at 8.0 supplies both the final store and the only scene.
    const auto docs = runScript(std::string(kFills) +
                                "1.0 dump\n"
                                "1.2 send reklaami ShowRewardedAd\n"
                                "1.5 ads paid rewarded USD 1500\n"
                                "7.0 click adclose\n"
                                "7.5 ads paid rewarded EUR 900\n"
                                "8.0 dump scene\n");
    const int before = coins(pick(docs, true).at(0));
    const auto& after = lastStore(docs);
    // The payment is checked as a difference, so the starting coins don't matter.
    EXPECT_EQ(coins(after), before + 20000) << last.err;
    EXPECT_EQ(after["videorecord"]["value"], 1) << "one video watched";
    EXPECT_EQ(count(last.err, "Rewarded ad granted a reward: 1"), 1);
    EXPECT_EQ(count(last.err, "antoipalkan"), 2) << "the garage's line and the line of every scene";
    // A paid event is the network's revenue report: it logs and pays nothing.
    EXPECT_EQ(count(last.err, "Rewarded ad received a paid event. (currency: USD, value: 1500"), 1);
    EXPECT_EQ(count(last.err, "Rewarded ad received a paid event. (currency: EUR, value: 900"), 1);
    // Kept in a named vector because objectAt returns a reference into the scene it is given.
    const auto scenes = pick(docs, false);
    const auto& offer = fdtest::objectAt(scenes.at(0), "Canvas/garageads2");
    // The offer is hidden by being moved far away, so it is still found in the dump by its path.
    EXPECT_EQ(offer["position"], nlohmann::json({9999.0, 9999.0, 9999.0}));
}

TEST_F(AdPlacementsScenario, TheSameRewardInTheRideChangesNothingButTheLog) {
    // The same show and close times as in the garage, but started in scene 1, the ride.
    const auto docs = runScript(std::string(kFills) +
                                "1.0 dump\n"
                                "1.2 send reklaami ShowRewardedAd\n"
                                "7.0 click adclose\n"
                                "8.0 dump\n",
                                {"--scene", "1"});
    EXPECT_EQ(coins(lastStore(docs)), coins(pick(docs, true).at(0)));
    EXPECT_EQ(count(last.err, "Rewarded ad granted a reward: 1"), 1) << last.err;
    // One line here against two in the garage: only the line that every scene writes.
    EXPECT_EQ(count(last.err, "antoipalkan"), 1);
}

TEST_F(AdPlacementsScenario, ARewardedAdClosedBeforeItsEndIsNotPossibleAndPaysNothingYet) {
    // No close click is sent. The scene is taken 0.8 seconds after the show and the last store 1.8
    // seconds after it, both while the ad is still up.
    const auto docs = runScript(std::string(kFills) +
                                "1.0 dump\n"
                                "1.2 send reklaami ShowRewardedAd\n"
                                "2.0 dump scene\n"
                                "3.0 dump\n");
    EXPECT_EQ(coins(lastStore(docs)), coins(pick(docs, true).at(0)));
    EXPECT_EQ(count(last.err, "Rewarded ad opening."), 1) << last.err;
    EXPECT_EQ(count(last.err, "Rewarded ad closed."), 0);
    // The close button waits for the countdown.
    const auto scenes = pick(docs, false);
    const auto& close = fdtest::objectAt(scenes.at(0), "adoverlay/adclose");
    EXPECT_EQ(close["active"], false);
}

TEST_F(AdPlacementsScenario, TheAppOpenAdShowsOnReturnOnlyWithinFourHours) {
    struct Case {
        const char* name;
        const char* skip;
        int opened;
    } cases[] = {{"an hour later", "3600", 1}, {"four hours and a second later", "14401", 0}};
    for (const Case& c : cases) {
        // Each run replaces last, so the counts below belong to one case only.
        runScript(std::string("0 ads fill appopen\n1.0 send reklaami RequestAndLoadAppOpenAd\n2.0 ads skip ") + c.skip +
                  "\n2.1 ads background\n2.5 ads foreground\n3.0 dump\n");
        // Expected in both cases, so a count of 0 openings below comes from the ad's age and not
        // from a failed load.
        EXPECT_EQ(count(last.err, "App Open ad loaded. Please background the app and return."), 1) << c.name;
        EXPECT_EQ(count(last.err, "App State is Background"), 1) << c.name << last.err;
        EXPECT_EQ(count(last.err, "App State is Foreground"), 1) << c.name;
        EXPECT_EQ(count(last.err, "App open ad opened."), c.opened) << c.name;
    }
}

TEST_F(AdPlacementsScenario, ShowsWithoutALoadedAdSayTheyAreNotReady) {
    // All three shows are sent at time 0 with no fill scripted, before the service reports that it
    // has started.
    runScript(
        "0 send reklaami ShowInterstitialAd\n"
        "0 send reklaami ShowRewardedAd\n"
        "0 send reklaami ShowRewardedInterstitialAd\n"
        "1.0 dump\n");
    EXPECT_EQ(count(last.err, "Interstitial ad is not ready yet."), 1) << last.err;
    EXPECT_EQ(count(last.err, "Rewarded ad is not ready yet."), 1);
    EXPECT_EQ(count(last.err, "Rewarded interstitial ad is not ready yet."), 1);
    // Compares positions in the log. The search is case-sensitive, so the "Rewarded interstitial
    // ad" line cannot match the first text.
    EXPECT_LT(last.err.find("Interstitial ad is not ready yet."), last.err.find("Initialization complete."))
        << "shown before the service had finished starting";
}

TEST_F(AdPlacementsScenario, ALoadErrorLeavesTheFormatEmptyWithoutARetry) {
    // The words after the format are the error text that the log repeats; nofill has none, and its
    // log line is shorter.
    runScript(
        "0 ads error interstitial Network error.\n"
        "0 ads nofill rewarded\n"
        "3.0 send reklaami ShowInterstitialAd\n"
        "4.0 dump\n");
    EXPECT_EQ(count(last.err, "Interstitial ad failed to load with error: Network error."), 1) << last.err;
    EXPECT_EQ(count(last.err, "Rewarded ad failed to load."), 1);
    // One request in the whole four-second run means the failed load was not asked for again.
    EXPECT_EQ(count(last.err, "Requesting Interstitial ad."), 1) << "no retry";
    EXPECT_EQ(count(last.err, "Requesting Rewarded ad."), 1) << "no retry";
    EXPECT_EQ(count(last.err, "Interstitial ad is not ready yet."), 1);
}

TEST_F(AdPlacementsScenario, ASecondShowOfAShownRewardedAdFailsToShow) {
    // Both formats are filled, so neither failure is a "not ready" one: the rewarded ad was
    // already used, and the interstitial gets its scripted failure at 8.0, just before its show.
    runScript(std::string(kFills) +
              "1.2 send reklaami ShowRewardedAd\n"
              "7.0 click adclose\n"
              "7.5 send reklaami ShowRewardedAd\n"
              "8.0 ads showfail interstitial No screen time left.\n"
              "8.1 send reklaami ShowInterstitialAd\n"
              "9.0 dump\n");
    EXPECT_EQ(count(last.err, "Rewarded ad failed to show with error: The ad has already been shown."), 1) << last.err;
    EXPECT_EQ(count(last.err, "Interstitial ad failed to show with error: No screen time left."), 1);
    // One reward in the garage writes this line twice, so a second reward would make it four.
    EXPECT_EQ(count(last.err, "antoipalkan"), 2) << "one reward";
}

TEST_F(AdPlacementsScenario, TheConsentChoiceIsKeptAndTheGarageComesBack) {
    // The scene is dumped one second after the click, which leaves time for the garage to load
    // again.
    const auto docs = runScript(
        "1.0 send reklaami LoadConsentScene\n"
        "1.5 click consentyes\n"
        "2.5 dump scene\n");
    EXPECT_EQ(lastStore(docs)["adpersonalised"]["value"], 1);
    EXPECT_EQ(pick(docs, false).at(0)["scene"]["name"], "garage");
}

TEST_F(AdPlacementsScenario, ABadAdsLineStopsTheScriptWithItsReason) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {{"0 ads fill everything", "ads fill expects a format"},
                 {"0 ads paid rewarded USD", "ads paid expects a format, a currency code and a whole value"},
                 {"0 ads skip -5", "ads skip expects seconds"},
                 {"0 ads sing", "ads expects fill, nofill"}};
    for (const Case& c : cases) {
        // Calls runMoped directly because runScript expects exit code 0, and these scripts must
        // end with 2.
        last = fdtest::runMoped({"--headless", "--store", store, "--script", writeScript(std::string(c.line) + "\n")});
        EXPECT_EQ(last.code, 2) << c.line;
        // Searches for part of the message, since the reason may stand inside a longer line;
        // count() would need the entire line.
        EXPECT_NE(last.err.find(c.reason), std::string::npos) << c.line << ": " << last.err;
    }
}

}  // namespace
