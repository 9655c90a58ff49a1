// The in-ride menu's ways out of the ride, and the two plain follow cameras.
#include <gtest/gtest.h>

#include "camera_fixture.hpp"
#include "ride/camera_follow.hpp"
#include "ride/moped_follow_camera.hpp"
#include "ride/ride_menu.hpp"
#include "state/keys.hpp"
#include "state/save_keys.hpp"

using fdtest::CameraScene;
using fdtest::OpLog;

namespace {

// A ride (or online race) scene with the real menu, a recorder on the
// moped assembly and on the rooms service, and empty garage and lobby
// scenes to land in.
struct MenuScene : CameraScene {
    // The recorders write here through pointers. The lists belong to the fixture, not to the
    // scene, so they can still be read after the menu has loaded another one.
    std::vector<std::string> spawnOps, roomOps;
    int spawn(std::string_view op) const { return fdtest::countOf(spawnOps, op); }
    int rooms(std::string_view op) const { return fdtest::countOf(roomOps, op); }

    void open(int index) {
        for (int k : {0, 2})
            rt.registerScene(k, "scene" + std::to_string(k), [](fd::Scene& s) { s.create("landed"); });
        // Scene 1 is a landing place only when the ride under test runs under another index.
        if (index != 1) rt.registerScene(1, "ride", [](fd::Scene& s) { s.create("landed"); });
        start(index, true, [this](fd::Scene& s) {
            s.create("bikespawn").add<OpLog>(&spawnOps);
            s.create(fd::RideMenu::kRoomsObject).add<OpLog>(&roomOps);
        });
    }
    // Looks the menu up on each call, so it works only while the ride scene is loaded.
    fd::RideMenu& menu() { return *find("gamemenu").get<fd::RideMenu>(); }
    // Read before the menu ends the scene.
    int osankunto2 = 0;
    int sceneIndex() const { return rt.scene()->index(); }
    void conditions(int c) {
        for (int i = 0; i < 7; ++i) fd::keys::partCondition(i).set(*store, c);
    }
};

TEST(RideMenu, LeavingAPausedRideLoadsTheGarageWithTimeRunning) {
    MenuScene t;
    t.open(1);
    // Stands for the pause. Leaving must set the scale back to 1, or the garage would open with
    // time stopped.
    t.rt.time().timeScale = 0;
    t.inFrame([&] { t.find("garagebutton").get<fd::UiButton>()->onClick(); });
    EXPECT_EQ(t.sceneIndex(), 0);
    EXPECT_EQ(t.rt.time().timeScale, 1);
    EXPECT_EQ(t.spawn("makeloading"), 1);
    EXPECT_TRUE(t.roomOps.empty());
}

TEST(RideMenu, LeavingAnOnlineRaceWearsThePartsAndReturnsToTheLobby) {
    MenuScene t;
    fd::keys::partInUse(1).set(*t.store, 0);
    fd::keys::partInUse(2).set(*t.store, 2);
    t.conditions(50);
    t.open(3);
    t.inFrame([&] {
        t.menu().togaragee();
        // Read in the same callback, directly after the call, because the menu goes away with its
        // scene.
        t.osankunto2 = t.menu().partCondition[2];
    });
    // From 50 everywhere, the wear for parts 0 to 6 is 1, 2, 15, 0, 1, 1 and 3. Part 3 does not
    // wear here.
    const int expected[7] = {49, 48, 35, 50, 49, 49, 47};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fd::keys::partCondition(i).get(*t.store), expected[i]) << i;
    EXPECT_EQ(t.osankunto2, 35);
    EXPECT_EQ(t.rooms("leaveroom"), 1);
    EXPECT_EQ(t.rooms("removeownobjects"), 2);
    // The player leaves the room but stays connected, since the lobby still needs the connection.
    EXPECT_EQ(t.rooms("disconnect"), 0);
    EXPECT_EQ(t.spawn("makeloading3"), 0);
    // 100 frames fall short of the two-second delay and 125 are past it, so the two checks enclose
    // the moment of loading.
    t.frames(100);
    EXPECT_EQ(t.sceneIndex(), 3) << "the lobby loads two seconds later";
    t.frames(25);
    EXPECT_EQ(t.sceneIndex(), 2);
}

TEST(RideMenu, ABrokenMopedLeavesTheOnlineRaceForTheGarage) {
    MenuScene t;
    t.conditions(100);
    // Must follow conditions(), which sets all seven parts. With 5 left, the wear of a single race
    // takes this part to zero or below while the others stay high.
    fd::keys::partCondition(2).set(*t.store, 5);
    t.open(3);
    t.inFrame([&] { t.menu().togaragee(); });
    EXPECT_LE(fd::keys::partCondition(2).get(*t.store), 0);
    EXPECT_EQ(t.spawn("makeloading3"), 1) << "the overlay says the bike is broken";
    // Unlike the way back to the lobby, the way to the garage gives up the connection.
    EXPECT_EQ(t.rooms("disconnect"), 1);
    t.frames(130);
    EXPECT_EQ(t.sceneIndex(), 0);
}

TEST(RideMenu, LeavingTheLobbyDisconnectsAndLoadsTheGarage) {
    MenuScene t;
    t.open(1);
    t.inFrame([&] { t.menu().lobbystapois(); });
    EXPECT_EQ(t.rooms("disconnect"), 1);
    EXPECT_EQ(t.sceneIndex(), 0);
}

TEST(RideMenu, TheTwoSettingsSaveAValueAndReloadTheRide) {
    struct Case {
        const char* op;
        // The value before the operation. What is saved is its opposite: 1 stores 0, and 0 stores
        // 1.
        int field;  // `buttons` or `gears` as set on the component
        const char* key;
        int saved;
    };
    const Case cases[] = {{"changecontrols", 1, "buttons", 0}, {"changecontrols", 0, "buttons", 1},
                          {"changegears", 1, "gears", 0},      {"changegears", 0, "gears", 1}};
    for (const Case& c : cases) {
        MenuScene t;
        t.open(1);
        fd::RideMenu& m = t.menu();
        (std::string(c.key) == "buttons" ? m.buttons : m.gears) = c.field;
        // The ride has index 1 before and after, so only the load counter can show that it was
        // loaded again.
        const int loads = t.rt.sceneLoads();
        t.inFrame([&] { t.find("gamemenu").sendMessage(c.op); });
        // Read by the plain key string, so a change to the stored key's name fails here too.
        EXPECT_EQ(t.store->getInt(c.key), c.saved) << c.op << " " << c.field;
        EXPECT_EQ(t.rt.sceneLoads(), loads + 1);
        EXPECT_EQ(t.sceneIndex(), 1);
    }
}

// ---- the plain follow cameras ------------------------------------------------

struct FollowScene {
    // Declared before the runtime, which is built on a reference to it; members are destroyed in
    // reverse order, so the store outlives its user.
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    // Both pointers are filled when the scene is built and stay null until start() has run.
    fd::Object* cam = nullptr;
    fd::Object* mopo = nullptr;

    template <class C>
    C& start(fd::Vec3 camAt) {
        // The builder captures camAt by reference, so it may run only inside this call, as
        // loadScene below makes it do. Do not load the scene again later in a test.
        rt.registerScene(0, "follow", [&](fd::Scene& s) {
            mopo = &s.create("mopo");
            mopo->setPosition({5, 1, 5});
            s.create("eturengas", mopo);
            cam = &s.create("camera");
            cam->setPosition(camAt);
            cam->add<C>();
            // Only CameraFollow is given its target from outside; the other camera finds the moped
            // by itself.
            if constexpr (std::is_same_v<C, fd::CameraFollow>) cam->get<fd::CameraFollow>()->target = mopo;
        });
        rt.loadScene(0);
        return *cam->get<C>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
};

TEST(MopedFollowCamera, FollowsTheMopedOneSecondInAndQuitsOnTheBackKey) {
    FollowScene t;
    fd::MopedFollowCamera& k = t.start<fd::MopedFollowCamera>({0, 0, 0});
    t.frames(30);
    EXPECT_EQ(k.ready, 0);
    EXPECT_EQ(t.cam->position(), (fd::Vec3{0, 0, 0}));
    // 30 and 40 frames make 70, a little over one second, so the camera has become ready in
    // between.
    t.frames(40);
    EXPECT_EQ(k.ready, 1);
    EXPECT_EQ(k.frontWheel, t.mopo->child(0));
    t.mopo->setPosition({50, 1, 5});
    t.frames(1);
    // The camera stands at a fixed offset of +1, +2 and -6 from the moped at (50, 1, 5), and gets
    // there in a single frame without smoothing.
    EXPECT_EQ(t.cam->position(), (fd::Vec3{51, 3, -1}));
    EXPECT_FALSE(t.rt.quitting());
    t.rt.controls().pressBack();
    t.frames(1);
    EXPECT_TRUE(t.rt.quitting());
}

TEST(MopedFollowCamera, RemoveAllClearsTheStore) {
    FollowScene t;
    // One saved value, so that the empty store at the end proves something.
    fd::keys::coins.set(*t.store, 5);
    t.start<fd::MopedFollowCamera>({});
    t.cam->sendMessage("removeall");
    EXPECT_EQ(t.store->size(), 0u);
}

TEST(CameraFollow, KeepsItsStartOffsetInXAndZAndItsOwnHeight) {
    FollowScene t;
    fd::CameraFollow& f = t.start<fd::CameraFollow>({8, 7, 1});
    t.frames(1);
    // The offsets are the camera's start place minus the moped's: 8 - 5 = 3 in x and 1 - 5 = -4 in
    // z.
    EXPECT_FLOAT_EQ(f.XOffset, 3);
    EXPECT_FLOAT_EQ(f.ZOffset, -4);
    // The goal is now x = 105 + 3 = 108 and z = 55 - 4 = 51. The moped also rises to 30, which the
    // camera must ignore.
    t.mopo->setPosition({105, 30, 55});
    t.frames(1);
    const fd::Vec3 p = t.cam->position();
    // One frame covers a third of the 100 units to go, so x is about 41.33.
    EXPECT_NEAR(p.x, 8 + (108 - 8) / 3.0f, 1e-3) << "a third of the way at 60 frames per second";
    EXPECT_FLOAT_EQ(p.y, 7);
    // Each frame leaves two thirds of the distance, so after sixty more the rest is far below the
    // tolerance.
    t.frames(60);
    EXPECT_NEAR(t.cam->position().x, 108, 1e-3);
    EXPECT_NEAR(t.cam->position().z, 51, 1e-3);
    EXPECT_FLOAT_EQ(t.cam->position().y, 7);
}

}  // namespace
