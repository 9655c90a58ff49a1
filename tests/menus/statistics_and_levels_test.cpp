// The records window's texts from the saved records, and which challenge
// each page entry of the options panel starts its page at (what the page
// then shows is tested with the garage's challenge list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/options_button.hpp"
#include "menus/statistics_window.hpp"
#include "platform/store.hpp"

namespace fd {
namespace {

// Finds a line by the name of the text it fills. The fallback makes a missing line fail the
// comparison with a readable value.
std::string line(const Store& st, const std::string& name) {
    for (const StatisticsLine& l : statisticsLines(st))
        if (name == l.textName) return l.text;
    return "<none>";
}

TEST(StatisticsWindow, TextsFollowTheRecordFormats) {
    struct Case {
        const char* key;
        float value;
        const char* text;
        const char* expected;
    };
    // Distances round to whole metres. Reaction times keep up to three decimals and drop trailing
    // zeros. Mile times keep two, and the half in 40.125 goes to the even 40.12. A time below one
    // second loses its leading zero, and 666 stands for no time yet, shown as a dash.
    const Case cases[] = {
        {"myrecord", 123.6f, "wheelie record", "Wheelie record: 124 M."},
        {"myrecord", 0.4f, "wheelie record", "Wheelie record: 0 M."},
        {"reaction", 0.456f, "reaction record", "Reaction record: 0.456 s."},
        {"reaction", 0.25f, "reaction record", "Reaction record: 0.25 s."},
        {"reaction", 6, "reaction record", "Reaction record: 6 s."},
        {"reaction", 1.2346f, "reaction record", "Reaction record: 1.235 s."},
        {"reaction", 0, "reaction record", "Reaction record: 0 s."},
        {"besttime1", 40.125f, "time record3", "Best mile: 40.12 S."},
        {"besttime1", 666, "time record3", "Best  mile: -"},
        {"besttime4", 12.5f, "time record", "Best 1/4 mile: 12.5 S."},
        {"besttime4", 666, "time record", "Best 1/4 mile: -"},
        {"besttime8", 0.75f, "time record2", "Best 1/8 mile: .75 S."},
        {"besttime8", 666, "time record2", "Best 1/8 mile: -"},
    };
    for (const Case& c : cases) {
        auto st = Store::memory();
        st->setFloat(c.key, c.value);
        EXPECT_EQ(line(*st, c.text), c.expected) << c.key << " = " << c.value;
    }
    auto st = Store::memory();
    // The two speeds differ, so swapped keys would show up in the texts.
    st->setInt("fastest", 58);
    st->setInt("maxspeed", 96);
    EXPECT_EQ(line(*st, "max wheeliespeed"), "Max wheelie speed: 58 Km/h");
    EXPECT_EQ(line(*st, "speed record"), "Max speed: 96 Km/h");
    // Only two records are stored here, yet all seven lines are present.
    EXPECT_EQ(statisticsLines(*st).size(), 7u);
}

TEST(LevelPage, EachPageEntryStartsAtItsFirstChallenge) {
    const int entries[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 20000000};
    // Pages are 50 challenges apart, so entry 1000, at index 2, starts at 101. The last entry,
    // 20000000, breaks the row of tens and starts at 351.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(OptionsButton::levelPageFirst(entries[i]), 1 + 50 * i) << entries[i];
    // Only exact entries match. Challenges count from 1, so 0 cannot be mistaken for a page.
    for (int other : {1, 11, 5, 30000000, 200}) EXPECT_EQ(OptionsButton::levelPageFirst(other), 0) << other;
}

}  // namespace
}  // namespace fd
