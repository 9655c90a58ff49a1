// The gear figure table and the ride figures loaded at ride start.
#include <gtest/gtest.h>

#include "tests/ride/bike_fixture.hpp"

namespace {

using fdtest::BikeScene;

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
    void SetUp() override {
        scene.store->setInt("arvospeed", 61);
        scene.store->setInt("arvoacc", 50);
        scene.store->setInt("arvowheelie", 99);
        scene.store->setInt("arvogrip", 33);
        scene.shape.wheeliearvoalkup = 70;
    }
};

TEST_F(GearTable, EveryRowSetsTheFiguresOfItsGear) {
    fd::BikeControl& b = scene.start();
    for (const GearRowCase& r : kRows) {
        SCOPED_TRACE("n " + std::to_string(r.n) + " gear " + std::to_string(r.g));
        b.bikeSetting.gears.assign(static_cast<size_t>(r.n), 1.0f);
        b.currentGear = r.g;
        b.applyGearFigures();
        EXPECT_EQ(b.bikeSetting.bikePower, r.power);
        EXPECT_EQ(b.bikeSetting.shiftPower, r.power);
        EXPECT_FLOAT_EQ(b.bikeSetting.LimitForwardSpeed, r.limit);
        EXPECT_FLOAT_EQ(b.keulintavaihekerroin, r.wheelie);
        EXPECT_EQ(b.wheeliearvo, r.wheeliearvo);
        EXPECT_EQ(b.grip, r.grip);
    }
}

TEST_F(GearTable, WholeDivisorsDropTheRemainderOthersDivideExactly) {
    EXPECT_EQ(fd::gearSpeedLimit(61, 4), 15.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 3), 20.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 2), 30.0f);
    EXPECT_EQ(fd::gearSpeedLimit(61, 1), 61.0f);
    EXPECT_EQ(fd::gearSpeedLimit(59, 1.5f), 59 / 1.5f);
    EXPECT_NE(fd::gearSpeedLimit(59, 1.5f), 39.0f);
}

TEST_F(GearTable, ReverseAndGearCountsOutsideTheTableKeepTheLoadedFigures) {
    fd::BikeControl& b = scene.start();
    struct Case {
        int n, g;
    } cases[] = {{6, 0}, {3, 1}, {8, 1}, {8, 3}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " gear " + std::to_string(c.g));
        b.bikeSetting.gears.assign(static_cast<size_t>(c.n), 1.0f);
        b.currentGear = 1;
        b.laskearvoo();  // the loaded figures, then the row of gear 1 where there is one
        b.bikeSetting.bikePower = b.bikeSetting.shiftPower = 50;
        b.bikeSetting.LimitForwardSpeed = 61;
        b.wheeliearvo = 99;
        b.grip = 33;
        b.keulintavaihekerroin = 0.25f;
        b.currentGear = c.g;
        b.applyGearFigures();
        if (c.g == 1 && c.n >= 4 && c.n <= 7) continue;
        EXPECT_EQ(b.bikeSetting.bikePower, 50);
        EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, 61);
        EXPECT_EQ(b.wheeliearvo, 99);
        EXPECT_EQ(b.grip, 33);
        EXPECT_EQ(b.keulintavaihekerroin, 0.25f);
    }
}

TEST_F(GearTable, RideStartsInFirstGearWithTheTableApplied) {
    fd::BikeControl& b = scene.start();
    EXPECT_EQ(b.currentGear, 1);
    EXPECT_FALSE(b.bikeSetting.automaticGear);
    EXPECT_EQ(b.bikeSetting.LimitForwardSpeed, 15);  // 61 / 4 with six ratios
    EXPECT_EQ(b.bikeSetting.bikePower, 50);
    EXPECT_EQ(b.speedarvo, 61);
    EXPECT_EQ(b.maxspeed, 61);
    // The stored wheelie figure 99 gives way to the template's base figure.
    EXPECT_EQ(b.wheeliearvo, 70);
    EXPECT_EQ(b.grip, 33);
    EXPECT_EQ(b.gripalkup, 33);
    EXPECT_EQ(scene.store->getInt("playedthegame"), 1);
    EXPECT_EQ(scene.log("gamelogic").count("starttii"), 1);
}

TEST_F(GearTable, NitroButtonLeavesTheScreenWithoutANitroPart) {
    scene.store->setInt("partinuse3", 0);
    scene.start();
    EXPECT_EQ(scene.find("nitrobutton").position().x, 9999);

    BikeScene fitted;
    fitted.store->setInt("partinuse3", 2);
    fd::BikeControl& b = fitted.start();
    EXPECT_EQ(fitted.find("nitrobutton").position().x, 0);
    EXPECT_EQ(b.nospotku, 2);
}

}  // namespace
