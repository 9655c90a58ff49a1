// The command line's way into a room: --rooms HOST:PORT and --pace F, each
// refused with one line when its value is not one.
#include <gtest/gtest.h>

#include <string>

#include "app/options.hpp"

namespace {

// One parse with all its results; `error` matters only when `ok` is false.
struct Parsed {
    bool ok;
    fd::Options options;
    std::string error;
};

Parsed parse(const char* flag, const char* value) {
    const char* argv[] = {"moped", flag, value};
    Parsed p;
    // The count of 3 includes the program's name in argv[0], which is not an option.
    p.ok = fd::parseOptions(3, argv, p.options, p.error);
    return p;
}

}  // namespace

TEST(RoomsOptions, TheRoomsAddressAndThePaceAreTakenOrRefused) {
    struct Case {
        const char* flag;
        const char* value;
        bool ok;
    };
    // A port must be a whole number from 1 to 65535, so 0, 65536 and "12ab" fail, and the host may
    // not be empty. A pace must be above 0 and may be a fraction; 1001 is too high.
    const Case cases[] = {
        {"--rooms", "127.0.0.1:47650", true}, {"--rooms", "rooms.example:1", true},
        {"--rooms", "127.0.0.1", false},      {"--rooms", ":47650", false},
        {"--rooms", "host:0", false},         {"--rooms", "host:65536", false},
        {"--rooms", "host:12ab", false},      {"--pace", "4", true},
        {"--pace", "0.5", true},              {"--pace", "0", false},
        {"--pace", "-1", false},              {"--pace", "fast", false},
        {"--pace", "1001", false},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.flag, c.value);
        EXPECT_EQ(p.ok, c.ok) << c.flag << " " << c.value << ": " << p.error;
        if (!c.ok) {
            EXPECT_NE(p.error.find(c.flag), std::string::npos) << "the message names the switch: " << p.error;
        }
    }
    EXPECT_EQ(parse("--rooms", "127.0.0.1:47650").options.roomsAddress, "127.0.0.1:47650");
    // parse() adds the flag alone, so the other options keep their defaults.
    EXPECT_EQ(parse("--pace", "4").options.pace, 4);
    EXPECT_TRUE(fd::Options{}.roomsAddress.empty()) << "no address: the game's own server";
}
