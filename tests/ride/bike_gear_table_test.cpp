// The gear figure table and the ride figures loaded at ride start.
#include <gtest/gtest.h>

#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

// Holds one expected result of gearRideFigures, which the table test feeds row by row without
// building a scene. The ratio count includes the reverse ratio, so six ratios mean forward gears 1
// to 5, and the top gear of a row group is one less than its count. The wheelie figure and the
// grip are the base figures with the gear's offset already worked in: four ratios in second gear
// give 70 - 20 = 50 and 33 + 20 = 53.
struct GearRowCase {
    int n, g;
    float power;       // bikePower and shiftPower with acc 50
    float limit;       // LimitForwardSpeed with speedarvo 61
    float wheelie;     // keulintavaihekerroin
    int wheeliearvo;   // with the base figure 70
    float grip;        // with arvogrip 33
};

// Speed figure 61 shows the whole-number division: 61 / 2 is 30, 61 / 3 is
// 20 and 61 / 4 is 15, while 1.5, 1.4 and 1.2 divide exactly.
const GearRowCase kRows[] = {
    {4, 1, 50, 30, 1, 70, 33},         {4, 2, 35, 61 / 1.5f, 0.9f, 50, 53}, {4, 3, 30, 61, 0.5f, 30, 73},
    {5, 1, 50, 20, 1, 70, 33},         {5, 2, 45, 30, 0.9f, 55, 48},       {5, 3, 40, 61 / 1.5f, 0.8f, 40, 63},
    {5, 4, 25, 61, 0.5f, 30, 73},      {6, 1, 50, 15, 1, 70, 33},          {6, 2, 45, 20, 0.9f, 60, 43},
    {6, 3, 40, 30, 0.8f, 50, 53},      {6, 4, 35, 61 / 1.5f, 0.7f, 40, 63}, {6, 5, 30, 61, 0.5f, 30, 73},
    {7, 1, 50, 20, 1, 70, 33},         {7, 2, 45, 30, 0.9f, 70, 43},       {7, 3, 40, 61 / 1.5f, 0.8f, 65, 53},
    {7, 4, 35, 61 / 1.4f, 0.7f, 40, 63}, {7, 5, 30, 61 / 1.2f, 0.6f, 30, 73}, {7, 6, 25, 61, 0.5f, 20, 83},
};

class GearTable : public ::testing::Test {
protected:
    BikeScene scene;
    // Stores the figures before any start(), because the ride start loads them. The scene's own
    // constructor has already stored 60 and 100 for speed and grip, so these writes must come
    // after it.
    void SetUp() override {
        fd::keys::speedFigure.set(*scene.store, 61);
        fd::keys::accelerationFigure.set(*scene.store, 50);
        fd::keys::wheelieFigure.set(*scene.store, 99);
        fd::keys::gripFigure.set(*scene.store, 33);
        // Differs from the stored 99 on purpose, so that a test can tell which of the two wins. It
        // is copied into the moped's definition while the scene loads, so a change after start()
        // has no effect.
        scene.shape.wheelieBase = 70;
    }
};

// The loaded figures of the cases: acceleration 50, speed 61, base wheelie
// 70, grip 33.
constexpr fd::GearBase kBase{50, 61, 70, 33};

TEST(GearFigureTable, EveryRowSetsTheFiguresOfItsGear) {
    for (const GearRowCase& r : kRows) {
        SCOPED_TRACE("n " + std::to_string(r.n) + " gear " + std::to_string(r.g));
        // A fresh result for each row, so no figure can pass on a value left by the row before.
        fd::GearRideFigures f;
        ASSERT_TRUE(fd::gearRideFigures(r.n, r.g, kBase, f));
        EXPECT_EQ(f.power, r.power);
        // The limit and the wheelie factor are compared as near floats, since quotients such as 61
        // / 1.5 have no exact float; the other figures are exact.
        EXPECT_FLOAT_EQ(f.limitForwardSpeed, r.limit);
        EXPECT_FLOAT_EQ(f.wheelieFactor, r.wheelie);
        EXPECT_EQ(f.wheelieFigure, r.wheeliearvo);
        EXPECT_EQ(f.grip, r.grip);
    }
}

// With divisor 4, 61 gives 15 and not 15.25. With 1.5 the fraction is kept: 59 / 1.5 is about
// 39.33, and the last check rules out a cut to 39.
TEST(GearFigureTable, WholeDivisorsDropTheRemainderOthersDivideExactly) {
    EXPECT_EQ(fd::gearSpeedLimit(61, 4), 15.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 3), 20.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 2), 30.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 1), 61.0f);
    EXPECT_EQ(fd::gearSpeedLimit(59, 1.5f), 59 / 1.5f);
    EXPECT_NE(fd::gearSpeedLimit(59, 1.5f), 39.0f);
}

// Covers reverse (gear 0), ratio counts just below and above the table, and a gear past the top
// one of six ratios.
TEST(GearFigureTable, ReverseAndGearCountsOutsideTheTableKeepTheLoadedFigures) {
    struct Case {
        int n, g;
    } cases[] = {{6, 0}, {3, 1}, {8, 1}, {8, 3}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " gear " + std::to_string(c.g));
        // The factor 0.25 is in no row and 99 is not the base wheelie figure 70, so a partial
        // write would show. A caller that gets false keeps whatever the struct held before the
        // call.
        fd::GearRideFigures f{50, 61, 0.25f, 99, 33};
        EXPECT_FALSE(fd::gearRideFigures(c.n, c.g, kBase, f));
        EXPECT_EQ(f.power, 50);
        EXPECT_EQ(f.limitForwardSpeed, 61);
        EXPECT_EQ(f.wheelieFactor, 0.25f);
        EXPECT_EQ(f.wheelieFigure, 99);
        EXPECT_EQ(f.grip, 33);
    }
}

// Uses its own scene, so the default figures apply: speed 60, wheelie base 50, grip 100. Second
// gear of four ratios then gives 50 - 20 = 30 for the wheelie figure and 100 + 20 = 120 for the
// grip.
TEST(GearFigureTable, AMopedWithFourRatiosShiftsThroughItsOwnRows) {
    BikeScene scene;
    scene.shape.gears = {-10, 9, 6, 4};
    fd::BikeControl& b = scene.start();
    EXPECT_EQ(b.setting().LimitForwardSpeed, 30);  // 60 / 2
    scene.steps(30);
    b.ShiftUp();
    EXPECT_FLOAT_EQ(b.setting().LimitForwardSpeed, 60 / 1.5f);
    EXPECT_EQ(b.setting().bikePower, 35);
    EXPECT_FLOAT_EQ(b.state().gearWheelieFactor, 0.9f);
    EXPECT_EQ(b.state().wheelieFigure, 30);
    EXPECT_EQ(b.state().grip, 120);
}

// Checks the whole path from stored key to ride state, after a single frame. The speed figure
// lands both as the figure itself and as the first top speed to beat.
TEST_F(GearTable, RideStartsInFirstGearWithTheTableApplied) {
    fd::BikeControl& b = scene.start();
    EXPECT_EQ(b.state().currentGear, 1);
    EXPECT_FALSE(b.setting().automaticGear);
    EXPECT_EQ(b.setting().LimitForwardSpeed, 15);  // 61 / 4 with six ratios
    EXPECT_EQ(b.setting().bikePower, 50);
    EXPECT_EQ(b.state().speedFigure, 61);
    EXPECT_EQ(b.state().topSpeed, 61);
    // The stored wheelie figure 99 gives way to the template's base figure.
    EXPECT_EQ(b.state().wheelieFigure, 70);
    EXPECT_EQ(b.state().grip, 33);
    EXPECT_EQ(b.state().baseGrip, 33);
    EXPECT_EQ(fd::keys::playedTheGame.get(*scene.store), 1);
    EXPECT_EQ(scene.log("gamelogic").count("starttii"), 1);
}

// A button taken off the screen is moved to x 9999, not hidden, so the position is what tells. The
// second moped needs a scene of its own because the fitted part is read at ride start.
TEST_F(GearTable, NitroButtonLeavesTheScreenWithoutANitroPart) {
    fd::keys::partInUse(3).set(*scene.store, 0);
    scene.start();
    EXPECT_EQ(scene.find("nitrobutton").position().x, 9999);

    BikeScene fitted;
    fd::keys::partInUse(3).set(*fitted.store, 2);
    fd::BikeControl& b = fitted.start();
    EXPECT_EQ(fitted.find("nitrobutton").position().x, 0);
    EXPECT_EQ(b.state().nitroLevel, 2);
}

}  // namespace
