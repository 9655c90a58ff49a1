// The command line's --date: real calendar days only, and the weekday the
// runtime hands on.
#include <gtest/gtest.h>

#include <string>

#include "app/options.hpp"
#include "tests/app/run_moped.hpp"

namespace fd {
namespace {

// Feeds day texts straight to parseDay, then passes one through parseOptions to see the same day
// arrive in Options. Weekdays count from Sunday as 0, so Sunday 2026-03-08 gives 0 and Thursday
// 2026-03-05 gives 4. The refused texts cover days missing from the calendar, such as 29 February
// outside a leap year, and wrong shapes; "+026-01-05" has the right length but a sign in place of
// a digit.
TEST(DateOption, TakesRealCalendarDaysOnly) {
    struct Case {
        const char* text;
        bool ok;
        int weekday;
    };
    for (const Case c : {Case{"2026-03-05", true, 4}, Case{"2024-02-29", true, 4}, Case{"2026-03-08", true, 0},
                         Case{"1970-01-01", true, 4}, Case{"2026-02-29", false, 0}, Case{"2026-04-31", false, 0},
                         Case{"2026-13-01", false, 0}, Case{"2026-00-10", false, 0}, Case{"2026-1-05", false, 0},
                         Case{"26-01-05", false, 0}, Case{"2026-01-05x", false, 0}, Case{"2026/01/05", false, 0},
                         Case{"", false, 0}, Case{"+026-01-05", false, 0}}) {
        SCOPED_TRACE(c.text);
        DayOption d;
        EXPECT_EQ(parseDay(c.text, d), c.ok);
        // The weekday 0 in the refused rows is only a filler and is not compared.
        if (c.ok) {
            EXPECT_EQ(d.weekday, c.weekday);
        }
    }
    const char* argv[] = {"moped", "--headless", "--date", "2026-03-05"};
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions(4, argv, o, error)) << error;
    ASSERT_TRUE(o.date);
    EXPECT_EQ(o.date->year, 2026);
    EXPECT_EQ(o.date->month, 3);
    EXPECT_EQ(o.date->day, 5);
}

TEST(DateOption, ABadDayStopsTheStartWithItsReason) {
    const fdtest::Result r = fdtest::runMoped({"--headless", "--date", "2026-02-30", "--seconds", "0"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--date expects a calendar day as YYYY-MM-DD, got \"2026-02-30\""), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace fd
