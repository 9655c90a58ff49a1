/*
 * Checks how a MopedAssembly turns saved settings into a dressed moped, and what it puts on the
 * canvas when told to: floating texts, loading overlays and hint panels. The fixture builds a
 * small scene around the component, and the tests find the results by object name. Settings that
 * the spawn reads must be in the store before load(), because the moped appears and is dressed in
 * the first frame after it. Later calls such as changeparts() and colorize() read the store again,
 * so those tests change keys on a running scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "garage/moped_assembly.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/coin_effect.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;

// Stands in for the ride camera: counts the targets it is given.
struct CameraProbe : fd::Component {
    // load() adds a fresh probe, so the count starts at 0 for each world a test loops over.
    int newtargets = 0;
    bool invoke(std::string_view op) override {
        if (op != "newtarget") return false;
        ++newtargets;
        return true;
    }
};

// A ride scene of the assembly's own: the canvas, the start, the camera,
// the speedometer ring and the objects the dressing talks to.
struct Assembly : ::testing::Test {
    fdtest::SceneFixture fx;
    // Both pointers belong to the loaded scene: they are null until load() runs, and another
    // load() sets them anew.
    fd::MopedAssembly* spawner = nullptr;
    CameraProbe* camera = nullptr;

    void SetUp() override {
        fd::registerRideTemplates(fx.rt);
        fd::registerRiderTemplates(fx.rt);
    }
    // The scene is loaded as index 1, which lets the career reset show that it really moved to
    // scene 0.
    fd::Scene& load(int world, int mopo = 1) {
        fx.store->setInt("maa", world);
        fx.store->setInt("mopoinuse", mopo);
        return fx.load([this](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            fd::uiObject(s, canvas, "mittarinumerot", {}, {100, 100}).add<fd::UiImage>();
            s.create("spawnplace").setPosition({10, 0.05f, -2});
            camera = &s.create("Main Camera").add<CameraProbe>();
            s.create("savepaintbutton");
            s.create("Skidmarks");
            spawner = &s.create("bikespawn").add<fd::MopedAssembly>();
            // A marker for the other dial's sprite, chosen to differ from the 0 that an untouched
            // image keeps.
            spawner->mittarihidas = 42;
        }, 1);
    }
    fd::Scene& scene() { return *fx.rt.scene(); }
    Object* find(const char* name) { return scene().find(name); }
    // Stages go to partinuse0, partinuse1 and so on in the order given; a shorter list leaves the
    // later keys as they were.
    void slots(std::initializer_list<int> stages) {
        int i = 0;
        for (int v : stages) fx.store->setInt("partinuse" + std::to_string(i++), v);
    }
    // Looks at the children first to last, both included, by their own active flag. With 2 and 4
    // active, found goes from -1 to 2 and then to -2, so a variant left on beside the right one
    // fails the comparison.
    static int shown(const Object* parent, int first, int last) {
        int found = -1;
        for (int i = first; i <= last; ++i)
            if (parent->child(static_cast<size_t>(i))->activeSelf()) found = found == -1 ? i : -2;
        return found;  // -1 none, -2 several
    }
};

TEST_F(Assembly, FreeRideWorldsSpawnTheMopedAtTheStart) {
    for (int world : {1000, 1001}) {
        load(world, 3);
        fx.frames(1);
        Object* m = find("mopo");
        ASSERT_NE(m, nullptr) << world;
        EXPECT_NE(m->get<fd::Component>(), nullptr);
        EXPECT_NEAR(m->position().x, 10, 1e-4);
        EXPECT_NEAR(m->localEuler().y, 90, 1e-3);
        EXPECT_EQ(camera->newtargets, 1);
        EXPECT_EQ(spawner->mopedNumber, 3);
    }
}

TEST_F(Assembly, OtherWorldsLeaveTheSpawnToTheOpponent) {
    // 999 sits just below the first free ride world. Two frames are run, one more than a free ride
    // spawn needs, so a late spawn would show too.
    for (int world : {0, 5, 999, 6969}) {
        load(world);
        fx.frames(2);
        EXPECT_EQ(find("mopo"), nullptr) << world;
        EXPECT_EQ(camera->newtargets, 0);
    }
}

TEST_F(Assembly, BiggerMopedsGetTheOtherDial) {
    // The two sides of the boundary: moped 8 keeps sprite 0 and moped 9 gets 42.
    for (int mopo : {8, 9}) {
        load(1001, mopo);
        fx.frames(1);
        EXPECT_EQ(find("mittarinumerot")->get<fd::UiImage>()->sprite, mopo > 8 ? 42 : 0) << mopo;
    }
}

TEST_F(Assembly, SlotStagesPickTheShownVariants) {
    // The first six fields follow the slot order 0 to 5. The chassis has its own expected column
    // because it has just three variants: stages 3 and 4 both show child 2.
    struct Case {
        int pipe, turbo, tyre, nitro, rim, chassis;
        int chassisShown;
    } cases[] = {{0, 0, 0, 0, 0, 0, 0}, {4, 2, 3, 1, 2, 1, 1}, {1, 4, 4, 4, 4, 4, 2}, {2, 1, 1, 3, 3, 3, 2}};
    for (const auto& c : cases) {
        slots({c.pipe, c.turbo, c.tyre, c.nitro, c.rim, c.chassis, 3});
        load(1001, 5);
        fx.frames(1);
        SCOPED_TRACE(testing::Message() << "pipe " << c.pipe << " chassis " << c.chassis);
        EXPECT_EQ(shown(find("putkenpaikka"), 0, 4), c.pipe);
        EXPECT_EQ(shown(find("turbonpaikka"), 0, 4), c.turbo);
        EXPECT_EQ(shown(find("nitronpaikka"), 0, 4), c.nitro);
        const Object* back = find("WheelBack")->child(0);
        const Object* front = find("WheelFront")->child(0);
        // Tyres start at child 3 on the back wheel and rims at 8, and on the front wheel both
        // start one earlier. Tyre stage 3 is thus back child 6 and front child 5.
        EXPECT_EQ(shown(back, 3, 7), c.tyre + 3);
        EXPECT_EQ(shown(front, 2, 6), c.tyre + 2);
        EXPECT_EQ(shown(back, 8, 12), c.rim + 8);
        EXPECT_EQ(shown(front, 7, 11), c.rim + 7);
        EXPECT_EQ(shown(find("chassisparent")->child(0), 0, 2), c.chassisShown);
        // The rear wheel and its contact sit at the shown chassis' axle.
        const float axleX = find("takarenkaanpaikka")->position().x;
        EXPECT_NEAR(find("WheelBack")->position().x, axleX, 1e-4);
        EXPECT_NEAR(find("WheelBackWheelContact")->position().x, axleX, 1e-4);
        fx.frames(1);
        EXPECT_EQ(find("etujarrulevyparent"), nullptr);
        EXPECT_EQ(find("takajarrulevyparent"), nullptr);
    }
}

TEST_F(Assembly, MissingPaintButtonStopsTheDressingBeforeTheDiscsGo) {
    load(1001);
    scene().remove(find("savepaintbutton"));
    // The removal has to take effect before the first frame, or the dressing would still find the
    // button.
    scene().flushRemovals();
    // After two frames a complete dressing has removed the disc parents, so finding one here shows
    // that it stopped early, though the moped itself was spawned.
    fx.frames(2);
    ASSERT_NE(find("mopo"), nullptr);
    EXPECT_NE(find("etujarrulevyparent"), nullptr);
}

TEST_F(Assembly, FloatingTextsShowTheirTextAndGoAway) {
    // The rows cover the number formatting: 0 coins leaves the number out, 1234.5 is cut to 1234,
    // and the lap time of 38.4 set below shows as 38.
    struct Case {
        const char* op;
        float coins;
        std::string text;
        float y;
        int lifetime;
    } cases[] = {
        {"spawncoins", 200, "+200 Coins", -100, 50},
        {"spawncoins", 0, "+ Coins", -100, 50},
        {"spawncoinspoltto", 1234.5f, "+1234 Coins", -160, 50},
        {"spawnexp3", 0, "+10 exp", -140, 50},
        {"spawncoinslap", 0, "Laptime: 38 S.\n+20k coins", 220, 200},
        {"onlinewon", 0, "Victory!  +10k coins", -120, 200},
        {"spawnstuntcoins5", 200, "200+ Tail to ground!", -160, 50},
        {"spawnstorebike2", 0, "Repair your bike first", 0, 200},
    };
    load(0);
    fx.frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        spawner->coins = c.coins;
        spawner->expMultiplier = 2;
        spawner->laptime = 38.4f;
        ASSERT_TRUE(spawner->invoke(c.op));
        fd::Object* canvas = find("Canvas");
        // A new text is added as the canvas's last child, so the one just made is at the back.
        fd::Object* t = canvas->children().back();
        ASSERT_NE(t->get<fd::UiText>(), nullptr);
        EXPECT_EQ(t->get<fd::UiText>()->text, c.text);
        EXPECT_EQ(t->localPosition().y, c.y);
        EXPECT_FLOAT_EQ(t->get<fd::CoinEffect>()->maxtime, static_cast<float>(c.lifetime));
        // Lifetimes count steps, not seconds: 50 steps of 0.02 make one second and 200 make four.
        // The text survives exactly that many and goes on the next.
        for (int i = 0; i < c.lifetime; ++i) fx.rt.frame(0.02f);
        EXPECT_FALSE(t->pendingRemoval()) << "still up after its lifetime";
        fx.rt.frame(0.02f);
        EXPECT_NE(canvas->children().back(), t) << "gone one step later";
    }
}

TEST_F(Assembly, LoadingOverlaysCarryTheirText) {
    load(0);
    fx.frames(1);
    spawner->loadingtext = "Loading garage...";
    spawner->makeloading();
    Object* o = find("Canvas")->children().back();
    EXPECT_EQ(o->localPosition(), fd::Vec3{});
    EXPECT_EQ(o->child(0)->get<fd::UiText>()->text, "Loading garage...");
    spawner->makeloading3();
    o = find("Canvas")->children().back();
    EXPECT_EQ(o->child(0)->get<fd::UiText>()->text, "Bike is broken\nLoading garage...");
    // About ten seconds at the default frame length, well beyond the longest floating text.
    fx.frames(600);
    EXPECT_EQ(o->parent(), find("Canvas")) << "the overlay stays until the scene changes";
}

TEST_F(Assembly, HintPanelsComeSixSecondsLater) {
    load(0);
    fx.frames(1);
    size_t before = find("Canvas")->childCount();
    spawner->newplayer22();
    fx.frames(350);  // 5.8 s
    EXPECT_EQ(find("Canvas")->childCount(), before);
    // 370 frames in all, about 6.2 s, so the two checks bracket the six seconds.
    fx.frames(20);
    Object* panel = find("Canvas")->children().back();
    EXPECT_EQ(panel->child(0)->get<fd::UiText>()->text, "If you feel laggy\nTry to lower\nGraphic setting");
}

TEST_F(Assembly, FirstStartProfileAndCareerReset) {
    load(0);
    fd::Object& canvas = *find("Canvas");
    // load() does not make the name's label and input field, so they are added before the profile
    // is written to them.
    fd::uiObject(scene(), canvas, "nametext", {}, {10, 10}).add<fd::UiText>();
    fd::uiObject(scene(), canvas, "inputfieldtextt", {}, {10, 10}).add<fd::UiText>();
    fd::uiObject(scene(), canvas, "InputFieldname", {}, {10, 10}).add<fd::UiInputField>();
    fx.frames(1);
    spawner->newplayergarage();
    const std::string name = fx.store->getString("myname");
    // Tests for the prefix; the size check below then asks for something after the six letters of
    // "Driver", without fixing what.
    ASSERT_EQ(name.rfind("Driver", 0), 0u);
    EXPECT_GT(name.size(), 6u);
    EXPECT_EQ(find("nametext")->get<fd::UiText>()->text, name);
    EXPECT_EQ(find("InputFieldname")->get<fd::UiInputField>()->text, name);
    EXPECT_FLOAT_EQ(fx.store->getFloat("reaction"), 6.0f);
    for (const char* k : {"besttime8", "besttime4", "besttime1"}) EXPECT_FLOAT_EQ(fx.store->getFloat(k), 666.0f) << k;
    EXPECT_TRUE(fx.store->hasKey("difficult"));

    // The reset changes to scene 0, so that scene must be registered before the call.
    fx.rt.registerScene(0, "garage", [](fd::Scene& s) { s.create("garage"); });
    spawner->resetcareer();
    EXPECT_EQ(fx.store->size(), 0u);
    fx.frames(1);
    EXPECT_EQ(fx.rt.scene()->index(), 0);
}

TEST_F(Assembly, RagdollTakesTheRidersPlaceAndName) {
    load(1001);
    fx.frames(1);
    Object* rider = find("Player");
    ASSERT_NE(rider, nullptr);
    const fd::Vec3 at = rider->position();
    spawner->createrigid();
    Object* doll = find("Player");
    // The old rider still exists but has been renamed, which is why the same lookup now returns
    // the doll.
    ASSERT_NE(doll, rider);
    EXPECT_NEAR(distance(doll->position(), at), 0, 1e-3);
    EXPECT_EQ(rider->name(), "Player69");
    // With no parent the local position is also the world position, so the rider is really out of
    // sight and not just offset from the moped.
    EXPECT_EQ(rider->parent(), nullptr);
    EXPECT_EQ(rider->localPosition(), (fd::Vec3{9990, 99990, 99990}));
}

TEST_F(Assembly, OlderPerMopedDressingReadsItsOwnKeys) {
    load(1001, 4);
    fx.frames(1);
    Object* pipe = find("putkenpaikka");
    // These keys start with the moped's number, 4 from load(), and count stages from 1: stage 3
    // shows child 2, and stage 5 child 4.
    fx.store->setInt("4exhaust", 1);
    spawner->changeparts();
    EXPECT_EQ(shown(pipe, 0, 4), 0) << "stage 1 leaves the mount as it is";
    fx.store->setInt("4exhaust", 3);
    fx.store->setInt("4turbo", 2);
    fx.store->setInt("4suspension", 5);
    spawner->changeparts();
    EXPECT_EQ(shown(pipe, 0, 4), 2);
    EXPECT_EQ(shown(find("turbonpaikka"), 0, 1), 1);
    EXPECT_EQ(shown(find("iskarinpaikka"), 0, 4), 4);
}

TEST_F(Assembly, ColorizeSwapsTheSecondAndThirdChannel) {
    load(0);
    fx.frames(1);
    // World 0 spawns no moped, so the number and the five materials are set by hand before
    // colorize() writes to them.
    spawner->mopedNumber = 6;
    auto make = [] { return fd::Material::make("m", {1, 1, 1, 1}); };
    spawner->bodyMaterial = make();
    spawner->chassisMaterial = make();
    spawner->rim1Material = make();
    spawner->rim2Material = make();
    spawner->seatMaterial = make();
    fx.store->setFloat("6bodycolor1", 0.9f);
    // Different values make the swap visible: key 2's 0.2 ends up in blue and key 3's 0.4 in
    // green, while storedBody keeps the order of the keys.
    fx.store->setFloat("6bodycolor2", 0.2f);
    fx.store->setFloat("6bodycolor3", 0.4f);
    spawner->colorize();
    const fd::Color& c = spawner->bodyMaterial->color;
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(spawner->storedBody[1], 0.2f);
    EXPECT_FLOAT_EQ(spawner->storedBody[2], 0.4f);
    EXPECT_FLOAT_EQ(spawner->seatMaterial->color.r, 0.0f) << "missing keys read 0";
}

}  // namespace
