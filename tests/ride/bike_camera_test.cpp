// The ride camera: its five views, the view switch with the rider hidden in
// first person, the one-second link to the rig, the reset cool-down and the
// HUD readouts.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.hpp"
#include "state/save_keys.hpp"

using fd::Vec3;
using fdtest::CameraScene;
using fdtest::gap;

namespace {

using fdtest::rig;

// The sine and cosine of 20 degrees, the height at which the chase views look down on the moped.
// At 5 units that is 1.71 up and 4.70 back.
constexpr float kSin20 = 0.34202014f, kCos20 = 0.93969262f;

// The moped stands at (10, 1, 20) facing world x.
const Vec3 kBike{10, 1, 20};
// One unit above the moped's origin. The full chase distance is measured from here, and the chase
// looks at this point and not at the origin.
const Vec3 kRaised{10, 2, 20};

TEST(BikeCameraView, ChaseSitsBehindAndAboveAtTheFullDistanceLookingAtTheMoped) {
    CameraScene t;
    t.start();
    t.frames(240);
    // Four seconds of frames have let the camera settle, so the tight limits below test the
    // resting place and not the way to it. The moped faces world x, so behind it means a smaller
    // x: about (5.30, 3.71, 20).
    const Vec3 p = t.camObj->position();
    EXPECT_NEAR(gap(p, kRaised), 5, 1e-3);
    EXPECT_NEAR(p.x, 10 - 5 * kCos20, 1e-2);
    EXPECT_NEAR(p.y, 2 + 5 * kSin20, 1e-2);
    EXPECT_NEAR(p.z, 20, 1e-2);
    const Vec3 toBike = (kRaised - p).normalized();
    EXPECT_GT(fd::dot(t.camObj->forward(), toBike), 0.9999f);
}

TEST(BikeCameraView, ChaseTurnsTheShortWayWithTheMoped) {
    CameraScene t;
    t.start();
    t.frames(240);
    // From yaw 90 to yaw 350 is 100 degrees to the left, not 260 to the right.
    t.mopo->setEuler({0, 350, 0});
    // Three frames catch the turn while it is under way. Going left from 90 the yaw falls and has
    // not yet crossed 0, so it can be compared without wrapping; a turn to the right would push it
    // above 90.
    t.frames(3);
    const float yaw = t.camObj->euler().y;
    EXPECT_LT(yaw, 90);
    EXPECT_GT(yaw, 40);
    t.frames(240);
    EXPECT_NEAR(t.camObj->euler().y, 350, 0.1);
}

TEST(BikeCameraView, LineOfSightLayersShortenTheChaseDistance) {
    CameraScene t;
    // The callback adds a wall to the scene at start. It is 0.2 thick around x 7.5, so it crosses
    // the line from the moped to the chase place at x 5.30.
    t.start(1, true, [](fd::Scene& s) {
        fd::Object& wall = s.create("wall");
        wall.setPosition({7.5f, 0, 20});
        wall.add<fd::BoxCollider>(Vec3{0.2f, 20, 20}).setLayer(3);
    });
    t.frames(240);
    EXPECT_NEAR(gap(t.camObj->position(), kRaised), 5, 1e-3) << "no layers in the mask: the wall is ignored";
    // The mask holds one bit for each layer, so bit 3 selects the layer the wall's collider was
    // put on.
    t.cam->lineOfSightMask = 1u << 3;
    t.frames(2);
    const float d = gap(t.camObj->position(), kRaised);
    // The wall's near face is at x 7.6, which is 2.4 from the moped along the ground. The line of
    // sight climbs at 20 degrees, so the length along it is 2.4 / 0.94 = 2.55.
    EXPECT_NEAR(d, (10 - 7.6f) / kCos20, 0.05);
    EXPECT_LT(t.camObj->position().x, 10);
}

TEST(BikeCameraView, CloseChaseIsTwoBackAndOneAlongWorldZ) {
    CameraScene t;
    t.start();
    t.frames(61);  // the saved view is taken one second in
    // Set only after the saved view has been taken, which would otherwise replace this choice.
    t.cam->mode = 3;
    t.frames(240);
    // The unit vector from the moped back to the camera, here about (-0.94, 0.34, 0). Unlike the
    // full chase, this view starts at the moped's origin: two units along the vector plus one
    // along z give about (8.12, 1.68, 21).
    const Vec3 back = t.cam->direction;
    EXPECT_NEAR(back.y, kSin20, 1e-3);
    EXPECT_NEAR(back.x, -kCos20, 1e-3);
    EXPECT_LT(gap(t.camObj->position(), kBike + back * 2 + Vec3{0, 0, 1}), 1e-3);
}

// Views 1, 2 and 4 sit on a viewpoint of the rig.
struct ViewpointCase {
    int mode;
    // Index into the fixture's viewpoints, 0 to 2, in the same order as the camera's
    // cameraSwitchView.
    size_t viewpoint;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output; without it the struct would appear as raw bytes.
void PrintTo(const ViewpointCase& c, std::ostream* os) { *os << "view " << c.mode << " on viewpoint " << c.viewpoint; }

class BikeCameraViewpoint : public ::testing::TestWithParam<ViewpointCase> {};

TEST_P(BikeCameraViewpoint, CameraSitsOnItsViewpointAndTurnsToIt) {
    const ViewpointCase c = GetParam();
    CameraScene t;
    t.start();
    t.frames(61);
    t.cam->mode = c.mode;
    // A wheelie of 30 degrees gives round figures below: a third of it plus 5 is 15 for viewpoint
    // 2, and 5 less a sixth of it is 0 for the tilt of view 4.
    rig(*t.bike).wheelie = 30;
    t.frames(300);
    fd::Object& vp = *t.vp[c.viewpoint];
    // View 4 stands back from its viewpoint along the moped's level heading
    // (world x here) and a little above it.
    const Vec3 standOff = c.mode == 4 ? Vec3{-t.cam->closeViewBack, t.cam->closeViewLift, 0} : Vec3{};
    // The viewpoint's position is read after the frames have run, so any movement of the viewpoint
    // itself is part of what the camera must follow.
    EXPECT_LT(gap(t.camObj->position(), vp.position() + standOff), 1e-3);
    // View 4 takes its direction from the moped and not from its viewpoint, so it is compared with
    // the moped's rotation. With this wheelie the extra pitch is 5 - 30 / 6 = 0, which leaves
    // exactly the moped's own rotation.
    if (c.mode == 4) {
        // Without a pitched body the view tilts up by a sixth of the wheelie.
        EXPECT_LT(fd::angleBetween(t.camObj->rotation(), t.mopo->rotation() * fd::Quat::euler(5 - 30.0f / 6, 0, 0)),
                  0.5f);
        EXPECT_NEAR(t.vp[2]->localEuler().x, 30.0f / 3 + 5, 1e-3);
    } else if (c.mode != 1) {
        // View 1 is left out of this branch because it aims at the moped whatever way its
        // viewpoint is turned; it has a test of its own below.
        EXPECT_LT(fd::angleBetween(t.camObj->rotation(), vp.rotation()), 0.5f);
        // Views 2 and 4 pitch viewpoint 2 with the wheelie.
        EXPECT_NEAR(t.vp[2]->localEuler().x, 30.0f / 3 + 5, 1e-3);
    }
}

// The last argument builds the test names, such as View4OnViewpoint2. GoogleTest accepts only
// letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Views, BikeCameraViewpoint,
                         ::testing::Values(ViewpointCase{1, 0}, ViewpointCase{2, 1}, ViewpointCase{4, 2}),
                         [](const ::testing::TestParamInfo<ViewpointCase>& i) {
                             return "View" + std::to_string(i.param.mode) + "OnViewpoint" +
                                    std::to_string(i.param.viewpoint);
                         });

TEST(BikeCameraView, ViewOneRaisesItsViewpointAboveTheMopedAndLooksAtIt) {
    CameraScene t;
    t.start();
    t.frames(61);
    t.cam->mode = 1;
    t.frames(3);
    // Two above the moped's origin at y 1 puts the viewpoint at y 3. The aim checked below is the
    // point one above the origin, so the camera looks slightly down.
    EXPECT_NEAR(t.vp[0]->position().y, kBike.y + 2, 1e-4);
    const Vec3 look = (kBike + Vec3{0, 1, 0} - t.camObj->position()).normalized();
    EXPECT_GT(fd::dot(t.camObj->forward(), look), 0.9999f);
}

TEST(BikeCameraView, CameraStaysWhereItIsAfterACrash) {
    CameraScene t;
    t.start();
    t.frames(120);
    const Vec3 before = t.camObj->position();
    t.bike->fall();
    t.mopo->setPosition({40, 1, 20});
    t.frames(30);
    // The comparison is exact: after the fall the camera may not drift at all, even though the
    // moped has been moved 30 units along x.
    EXPECT_EQ(t.camObj->position(), before);
    t.bike->settleFall();
    t.frames(2);
    // Once the fall is settled the camera must catch up at once. It rested near x 5.3, and two
    // frames have to bring it past 25.3.
    EXPECT_GT(t.camObj->position().x, before.x + 20);
}

// Every view keeps out of the world: above the ground under it, and on
// this side of a wall between it and the moped. The rig is pitched as a
// wheelie pitches the body, which swings viewpoint 2 under the road.
struct ClearanceCase {
    // Serves both as the failure text and as the test name, so it may hold only letters and digits
    // and must differ from case to case.
    const char* what;
    int mode;
    // Also written to the moped's wheelie figure, so the rig and the riding state agree. A
    // negative value is a dip of the nose.
    float rigPitch;  // degrees, nose up
    bool wall;       // a wall across the road behind the moped
};

void PrintTo(const ClearanceCase& c, std::ostream* os) { *os << c.what; }

class BikeCameraClearance : public ::testing::TestWithParam<ClearanceCase> {};

TEST_P(BikeCameraClearance, CameraStaysAboveTheGroundAndOutOfWalls) {
    const ClearanceCase c = GetParam();
    CameraScene t;
    constexpr float kGroundTop = 0.7f;  // the moped's origin stands 0.3 above it
    t.start(1, true, [&](fd::Scene& s) {
        fd::Object& ground = s.create("ground");
        // A box is placed by its centre. This one is 1 high, so its centre goes half a unit below
        // the wanted top: 0.2 for a top at 0.7.
        ground.setPosition({10, kGroundTop - 0.5f, 20});
        ground.add<fd::BoxCollider>(Vec3{200, 1, 200});
        if (c.wall) {
            fd::Object& wall = s.create("wall");
            wall.setPosition({8.6f, 2, 20});
            wall.add<fd::BoxCollider>(Vec3{0.2f, 6, 20});
        }
    });
    t.frames(61);
    t.cam->mode = c.mode;
    if (c.mode == 4) {
        t.cam->mode = 3;
        t.cam->CameraSwitch();  // into view 4, which moves viewpoint 2 to its place
    }
    // A negative turn about x raises the nose, hence the sign: a case of 75 sets -75, and the dip
    // of -12 sets 12.
    t.viewpointRig->setLocalEuler({-c.rigPitch, 0, 0});
    rig(*t.bike).wheelie = c.rigPitch;
    t.frames(120);
    const Vec3 p = t.camObj->position();
    // The smallest height comes from the camera's own clearance setting, so the test still holds
    // when that figure is tuned. The thousandth allows for rounding.
    EXPECT_GE(p.y, kGroundTop + t.cam->clearance.aboveGround - 1e-3) << "x " << p.x << " z " << p.z;
    // The wall's face is at x 8.7; the camera keeps more than its near
    // clipping distance (0.1) from it.
    if (c.wall) {
        EXPECT_GT(p.x, 8.8f) << "in front of the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, BikeCameraClearance,
    ::testing::Values(ClearanceCase{"CloseViewLevel", 4, 0, false}, ClearanceCase{"CloseViewWheelie", 4, 75, false},
                      ClearanceCase{"CloseViewShiftDip", 4, -12, false}, ClearanceCase{"CloseViewWall", 4, 0, true},
                      ClearanceCase{"FirstPersonWheelie", 2, 75, false}, ClearanceCase{"ChaseWall", 0, 0, true},
                      ClearanceCase{"CloseChaseWall", 3, 0, true}, ClearanceCase{"SideViewWheelie", 1, 75, false}),
    [](const ::testing::TestParamInfo<ClearanceCase>& i) { return std::string(i.param.what); });

TEST(BikeCameraSwitch, CyclesThroughFiveViewsHidingTheRiderOnlyInFirstPerson) {
    CameraScene t;
    t.start();
    t.frames(61);  // the rig is linked
    struct Step {
        int mode;
        bool riderShown;
    };
    // Six switches from the chase go once round and one further, which covers the wrap from 4 to 0
    // and shows that the rider hidden in view 2 comes back in view 3.
    const Step steps[] = {{1, true}, {2, false}, {3, true}, {4, true}, {0, true}, {1, true}};
    for (const Step& s : steps) {
        t.cam->CameraSwitch();
        EXPECT_EQ(t.cam->mode, s.mode);
        // The view is stored on every switch, not when the ride ends, so the next ride starts in
        // the one last chosen.
        EXPECT_EQ(fd::keys::cameraView.get(*t.store), s.mode);
        EXPECT_EQ(t.riderShown(), s.riderShown) << "mode " << s.mode;
        EXPECT_EQ(t.riderHidden(), !s.riderShown) << "mode " << s.mode;
        if (s.mode == 4) {
            // Entering view 4 puts viewpoint 2 at this place in one go. The exact comparison right
            // after the switch leaves no room for easing.
            EXPECT_EQ(t.vp[2]->localPosition(), (Vec3{-0.8f, 0.2f, -0.76f}));
        }
    }
}

TEST(BikeCameraSwitch, AStoredViewOutOfRangeStartsAsTheChase) {
    CameraScene t;
    // Stored before the start, because the camera reads the saved view while starting. The views
    // run from 0 to 4, so 9 has to fall back to 0, and the next switch then counts on from there
    // to 1.
    fd::keys::cameraView.set(*t.store, 9);
    t.start();
    t.frames(61);
    EXPECT_EQ(t.cam->mode, 0);
    t.cam->CameraSwitch();
    EXPECT_EQ(t.cam->mode, 1);
}

struct StartCase {
    int stored;
    bool riderShown;
    // Whether viewpoint 2 has been moved to its place for view 4. Starting in that view must do
    // the same work as switching into it.
    bool viewpointMoved;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << "saved view " << c.stored; }

class BikeCameraStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(BikeCameraStart, OneSecondInTheRigIsLinkedAndTheSavedViewTaken) {
    const StartCase c = GetParam();
    CameraScene t;
    fd::keys::cameraView.set(*t.store, c.stored);
    t.start();
    t.cam->cameraSwitchView.clear();  // linked again from "Components"
    // At 60 frames a second, 50 frames fall short of the one-second link and the 15 that follow
    // pass it, so the two checks bracket the moment.
    t.frames(50);
    EXPECT_EQ(t.cam->ready, 0);
    t.frames(15);
    EXPECT_EQ(t.cam->ready, 1);
    EXPECT_EQ(t.cam->mode, c.stored);
    ASSERT_EQ(t.cam->cameraSwitchView.size(), 3u);
    // The viewpoints are children 3, 4 and 5 of the rig, in that order; the order decides which
    // view gets which.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t.cam->cameraSwitchView[i], t.viewpointRig->child(3 + i));
    EXPECT_EQ(t.cam->rider, &t.find("Player"));
    EXPECT_EQ(t.riderShown(), c.riderShown);
    EXPECT_EQ(t.vp[2]->localPosition() == (Vec3{-0.8f, 0.2f, -0.76f}), c.viewpointMoved);
}

INSTANTIATE_TEST_SUITE_P(SavedViews, BikeCameraStart,
                         ::testing::Values(StartCase{0, true, false}, StartCase{2, false, false},
                                           StartCase{3, true, false}, StartCase{4, true, true}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                             return "SavedView" + std::to_string(i.param.stored);
                         });

TEST(BikeCameraStart, TheOnlineRaceLinksItsOwnRig) {
    CameraScene t;
    fd::keys::cameraView.set(*t.store, 2);
    t.start(3);
    // Two seconds, twice the usual delay, and still nothing is linked. The saved view 2 is not
    // taken either, so the mode stays 0 and the rider stays visible.
    t.frames(120);
    EXPECT_EQ(t.cam->ready, 0);
    EXPECT_EQ(t.cam->mode, 0);
    EXPECT_TRUE(t.riderShown());
}

TEST(BikeCameraStart, FindOnlineTakesTheViewpointsUnderTheMopedsFirstTwoChildren) {
    CameraScene t;
    t.start(3);
    // Child 1 of the moped is the rider; a networked moped may carry its
    // rig there.
    fd::Object& player = *t.mopo->child(1);
    ASSERT_EQ(player.name(), "Player");
    fd::Object& rig2 = t.scene().create("Components", &player);
    // Six children are needed for numbers 3 to 5 to exist.
    for (int i = 0; i < 6; ++i) t.scene().create("p", &rig2);
    t.cam->cameraSwitchView.clear();
    t.cam->findonline();
    ASSERT_EQ(t.cam->cameraSwitchView.size(), 3u);
    EXPECT_EQ(t.cam->cameraSwitchView[0], rig2.child(3));
    EXPECT_EQ(t.cam->cameraSwitchView[1], rig2.child(4));
    EXPECT_EQ(t.cam->cameraSwitchView[2], rig2.child(5));
    EXPECT_EQ(t.cam->bike, t.bike);
}

TEST(BikeCameraReset, TwiceWithinTwoSecondsActsOnce) {
    CameraScene t;
    t.start();
    t.frames(240);
    const float camYaw = t.camObj->euler().y;
    t.mopo->setEuler({0, 45, 30});
    t.cam->RestBike();
    // The reset stands the moped upright and turns it to the camera's yaw, dropping its own 45
    // degrees of yaw and 30 of lean.
    EXPECT_LT(fd::angleBetween(t.mopo->rotation(), fd::Quat::euler(0, camYaw, 0)), 0.01f);
    EXPECT_FLOAT_EQ(t.cam->resetCooldown, 2);
    t.frames(2);
    EXPECT_GT(t.mopo->get<fd::RigidBody>()->velocity().y, 50) << "pushed up with 500000 N for one step";
    // The push is cancelled here so that any upward speed found after the second call could only
    // come from a second push.
    t.mopo->get<fd::RigidBody>()->setVelocity({});

    t.mopo->setEuler({0, 45, 30});
    t.frames(60);
    t.cam->RestBike();
    EXPECT_NEAR(t.mopo->euler().z, 30, 0.01) << "still cooling down";
    t.frames(2);
    EXPECT_NEAR(t.mopo->get<fd::RigidBody>()->velocity().y, 0, 1e-3);

    // With the 62 frames already run since the reset and the 2 above, this makes 126, or 2.1
    // seconds. That is just past the cool-down, which must stop at exactly 0 and not run below it.
    t.frames(62);
    EXPECT_EQ(t.cam->resetCooldown, 0);
    t.cam->RestBike();
    EXPECT_NEAR(t.mopo->euler().z, 0, 0.01);
}

TEST(BikeCameraReset, WithoutAMopedNothingHappens) {
    CameraScene t;
    t.start(1, false);
    t.cam->RestBike();
    // The cool-down is not started either, so a call made without a moped does not block a later
    // reset.
    EXPECT_EQ(t.cam->resetCooldown, 0);
}

// ---- HUD -------------------------------------------------------------------

TEST(BikeCameraHud, NeedleAngleFromTheEngineSpeed) {
    struct Case {
        float rpm, angle;
    };
    // The expected angles fit rpm / 27 - 160, held between -180 and 90. For 2700 that is 100 - 160
    // = -60, while 9000 would give 173 and stops at 90.
    const Case cases[] = {{0, -160}, {2700, -60}, {4320, 0}, {6750, 90}, {9000, 90}, {-1000, -180}};
    for (const Case& c : cases) EXPECT_NEAR(fd::BikeCamera::needleAngle(c.rpm), c.angle, 1e-3) << c.rpm;
}

TEST(BikeCameraHud, GearTextAndColour) {
    struct Case {
        int gear;
        bool neutral;
        const char* text;
        fd::Color color;
    };
    const fd::Color white{1, 1, 1, 1};
    // Neutral wins over the gear number, so gear 0 reads "N" in neutral and "R" only when a gear
    // is engaged.
    const Case cases[] = {{1, true, "N", white}, {0, true, "N", white}, {0, false, "R", {}},
                          {1, false, "1", {}},    {5, false, "5", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(fd::BikeCamera::gearText(c.gear, c.neutral), c.text);
        const fd::Color col = fd::BikeCamera::gearColor(c.gear, c.neutral);
        if (c.neutral) {
            EXPECT_EQ(col.r + col.g + col.b, 3);
        } else if (c.gear == 0) {
            EXPECT_GT(col.r, 0.9f);
            EXPECT_LT(col.g, 0.5f);
        } else {
            EXPECT_GT(col.g, 0.9f);
            EXPECT_LT(col.r, 0.5f);
        }
    }
}

TEST(BikeCameraHud, SpeedTextDropsTheFractionAndMilesRoundTheWholeNumber) {
    struct Case {
        float speed;
        bool miles;
        const char* text;
    };
    // The miles fit the whole number divided by 1.6 and then rounded. 161.9 drops to 161, and 161
    // / 1.6 = 100.6 reads "101". 100.7 drops to 100, and the half in 62.5 goes to the even 62;
    // keeping the fraction would have given 63. Zero is blank in miles but "0" otherwise, and a
    // negative speed reads "0".
    const Case cases[] = {{0, false, "0"},      {0.9f, false, "0"},   {99.99f, false, "99"}, {123.5f, false, "123"},
                          {0, true, ""},        {1.9f, true, "1"},    {100.7f, true, "62"},  {161.9f, true, "101"},
                          {80.99f, true, "50"}, {-3, false, "0"}};
    for (const Case& c : cases) EXPECT_EQ(fd::BikeCamera::speedText(c.speed, c.miles), c.text) << c.speed;
}

TEST(BikeCameraHud, ReadoutsFollowTheMopedEveryFrame) {
    CameraScene t;
    t.start();
    fd::BikeControl& b = *t.bike;
    rig(b).motorRPM = 0;
    rig(b).speed = 87.6f;
    ASSERT_FALSE(b.state().neutral);
    rig(b).currentGear = 2;  // the moped's riding is off: no ride start put it in first
    t.frames(1);
    EXPECT_EQ(t.textOf("speedtext"), "87");
    EXPECT_EQ(t.textOf("geartext"), "2");
    EXPECT_EQ(t.cam->shownGear, 2);
    // The pivot turns by the opposite of the needle angle: at 0 rpm the angle is -160, so z is
    // 160.
    EXPECT_NEAR(t.find("needlepivot").localEuler().z, 160, 1e-3);
    rig(b).motorRPM = 6750;
    b.clutchPress();
    t.cam->miles = 1;
    t.frames(1);
    EXPECT_EQ(t.textOf("geartext"), "N");
    // The same 87.6 as before, now in miles: 87 / 1.6 = 54.4, shown as 54.
    EXPECT_EQ(t.textOf("speedtext"), "54");
    EXPECT_NEAR(t.find("needlepivot").localEuler().z, 270, 1e-3) << "-90 degrees, read back in 0..360";
}

}  // namespace
