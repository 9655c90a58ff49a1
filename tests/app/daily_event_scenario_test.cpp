// The daily event's ride: world code 0, the ride the options panel's daily
// event entry starts, counts its 30 seconds down on the drag strip; other
// rides have no daily event.
#include <gtest/gtest.h>

#include "tests/app/dump_documents.hpp"

namespace {

class DailyEventRide : public fdtest::ScriptRun {};

TEST_F(DailyEventRide, WorldCodeZeroCountsDownAndOtherRidesHaveNone) {
    struct Case {
        int worldCode;
        const char* text;  // "timeattacktext" five seconds in
    } cases[] = {{0, "25 S. time left"}, {1, ""}};
    for (const Case& c : cases) {
        std::filesystem::remove(store);
        const auto docs = runScript("5 dump\n", {"--scene", "1", "--set", "maa=i:" + std::to_string(c.worldCode)});
        ASSERT_EQ(docs.size(), 2u) << last.err;
        EXPECT_EQ(docs[1].value("timeattacktext", ""), c.text) << "world code " << c.worldCode;
    }
}

}  // namespace
