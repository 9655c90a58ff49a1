// The garage scene as the game builds it, on a store of the test's own: the
// first start's profile, the moped on show, the shop and the storage
// through the window's buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/garage_scene.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "garage/showroom.hpp"
#include "engine/controls.hpp"
#include "platform/input.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/moped_record.hpp"
#include "state/save_keys.hpp"
#include "tests/garage/garage_scene_fixture.hpp"

namespace {

using fd::Object;

struct Garage : fdtest::GarageScene {
    fd::Showroom& room() { return *find("renderplace")->get<fd::Showroom>(); }
    std::string text(const std::string& name) {
        Object* o = find(name);
        auto* t = o ? o->get<fd::UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    size_t modelsUnder(const std::string& parent) {
        size_t n = 0;
        for (Object* o : find(parent)->children()) n += o->hasLabel("rendermopo") && !o->pendingRemoval();
        return n;
    }
};

TEST_F(Garage, FirstStartWritesExactlyTheStartingProfileOnce) {
    load();
    fd::Store& st = *fx.store;
    std::set<std::string> written;
    for (const auto& e : st.all()) written.insert(e.key);
    // The profile, and what the graphics setting, the moped's figures, the
    // turbo tune and the first-moped hint write at every start.
    std::set<std::string> expected{"coins", "Switch", "newplayergarages", "mopoinuse", "myname", "reaction",
                                   "besttime8", "besttime4", "besttime1", "difficult", "shadow2", "arvospeed",
                                   "arvoacc", "arvowheelie", "arvogrip", "arvodura", "slider3", "firstmoped"};
    for (int c = 1; c <= 4; ++c) expected.insert("usedcolor" + std::to_string(c));
    expected.insert("lastday");  // the day check's day of the month, on the very first start only
    for (int p = 0; p < 7; ++p) {
        expected.insert("partinuse" + std::to_string(p));
        expected.insert("partcondition" + std::to_string(p));
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(fd::keys::coins.get(st), 15000);
    EXPECT_EQ(fd::keys::cameraView.get(st), 4);
    EXPECT_EQ(fd::readMopedInUse(st), fd::newMopedRecord(1));
    EXPECT_EQ(fd::keys::bestReaction.get(st), 6.0f);
    EXPECT_EQ(fd::keys::bestTimeEighth.get(st), 666.0f);
    EXPECT_FALSE(fd::keys::worldCode.present(st)) << "the garage start writes no world code";
    const std::string name = fd::keys::playerName.get(st);
    EXPECT_EQ(name.rfind("Driver", 0), 0u);
    EXPECT_EQ(text("nametext"), name);
    EXPECT_NE(find("mopo1"), nullptr) << "moped 1 on show";
    EXPECT_EQ(text("cointext"), "Lets race now!\nGo to Drive & select\nJuniors 1/8 mile");

    // The next start keeps the profile and shows no hint.
    fd::keys::coins.set(st, 777);
    load();
    EXPECT_EQ(fd::keys::coins.get(st), 777);
    EXPECT_EQ(fd::keys::playerName.get(st), name);
    EXPECT_EQ(find("cointext"), nullptr) << "the first-moped hint shows once";
}

TEST_F(Garage, ShopDrawsTenOrFourMopedsByTheGraphicsSetting) {
    for (int high : {1, 0}) {
        SCOPED_TRACE(high ? "High" : "Low");
        fx.store->setInt("shadow2", high);
        load();
        fx.frames(30);  // the setting applies itself 0.3 s in
        click("openshopbutton");
        EXPECT_EQ(modelsUnder("kauppamopot"), high ? 10u : 4u);
        EXPECT_EQ(text("bikeshoptitle"), "MOPED SHOP");
        EXPECT_EQ(fx.rt.scene()->find("mopo1") == nullptr || find("mopo1")->parent() != nullptr, true)
            << "the moped in use is not on show in the shop";
        for (int i = 0; i < 12; ++i) click("nextarrow");
        EXPECT_EQ(room().selectedShopPosition, high ? 9 : 3) << "the next arrow stops at the last position";
        click("categorybutton2");
        EXPECT_EQ(room().selectedShopPosition, 0);
        EXPECT_EQ(fx.store->getInt("category"), 1);
    }
}

TEST_F(Garage, BuyingWithAMopedInUseBuysNothing) {
    fx.store->setInt("firstmoped", 1);
    load();
    click("openshopbutton");
    click("nextarrow");
    const fd::MopedRecord before = fd::readMopedInUse(*fx.store);
    click("buybike");
    EXPECT_EQ(fd::readMopedInUse(*fx.store), before);
    EXPECT_EQ(fd::keys::coins.get(*fx.store), 15000);
    EXPECT_EQ(text("cointext"), "You have bike in use\nStore or sell\nold bike first");
}

// Store the moped in use, buy a shop moped, then swap the two through the
// storage: every value of both records goes where it belongs.
TEST_F(Garage, StorageStoresTakesAndSwapsWholeRecords) {
    fd::MopedRecord first;
    first.moped = 3;
    first.colors = {2, 5, 7, 9};
    first.stages = {1, 2, 3, 4, 0, 3, 2};
    first.conditions = {88, 77, 66, 55, 44, 33, 22};
    fx.store->setInt("newplayergarages", 1);
    fx.store->setInt("coins", 500);
    fd::writeMopedInUse(*fx.store, first);
    load();
    click("openstoragebutton");
    fx.frames(10);
    EXPECT_EQ(find("buybike")->child(0)->get<fd::UiText>()->text, "Store");
    click("buybike");
    EXPECT_EQ(fd::readStorageSlot(*fx.store, 0), first);
    EXPECT_EQ(fd::keys::mopedInUse.get(*fx.store), 0);
    EXPECT_FALSE(find("gotoplay")->get<fd::UiButton>()->interactable) << "no moped, no drive";

    click("openshopbutton");
    click("nextarrow");
    click("buybike");
    const fd::MopedRecord second = fd::readMopedInUse(*fx.store);
    ASSERT_GT(second.moped, 0);
    EXPECT_EQ(second.stages, (std::array<int, 7>{}));
    EXPECT_EQ(fd::keys::coins.get(*fx.store), 500) << "shop mopeds cost nothing";
    EXPECT_TRUE(find("gotoplay")->get<fd::UiButton>()->interactable);

    click("openstoragebutton");
    fx.frames(10);
    EXPECT_EQ(find("buybike")->child(0)->get<fd::UiText>()->text, "Change");
    EXPECT_EQ(text("bikeshoptext1"), "Sisu Step") << "moped 3's card";
    click("buybike");
    EXPECT_EQ(fd::readMopedInUse(*fx.store), first);
    EXPECT_EQ(fd::readStorageSlot(*fx.store, 0), second);
    EXPECT_NE(find("mopo1"), nullptr);
}

// A mouse drag across the lower half of the garage turns the camera's
// pivot, a frame at a time as the window hands the pointer over; one that
// starts on the bar's buttons does not.
TEST_F(Garage, DragAcrossTheLowerHalfTurnsTheView) {
    load();
    fd::Scene& s = *fx.rt.scene();
    fd::buildUiDrawList(s, 1280, 720);
    fd::Controls& c = fx.rt.controls();
    Object* pivot = find("camerapivot");
    const float yaw = pivot->localEuler().y;
    const auto down = [&](float x, float y) { fd::routePointerDown(&s, c, 0, x, y), fx.frames(1); };
    const auto move = [&](float x, float y) { fd::routePointerMove(&s, c, 0, x, y), fx.frames(1); };
    const auto up = [&](float x, float y) { fd::routePointerUp(&s, c, 0, x, y), fx.frames(1); };
    down(400, 450);
    move(420, 452);  // 20 pixels: nothing yet
    EXPECT_NEAR(pivot->localEuler().y, yaw, 1e-3);
    move(500, 455);
    up(500, 455);
    EXPECT_NEAR(pivot->localEuler().y, yaw + 100 * 0.02f, 0.05f);
    const float after = pivot->localEuler().y;
    down(95, 665);  // the shop button
    move(300, 665);
    up(300, 665);
    EXPECT_NEAR(pivot->localEuler().y, after, 1e-3);
}

TEST_F(Garage, AMopedWithoutAModelGivesWayToTheFirst) {
    fx.store->setInt("newplayergarages", 1);
    fx.store->setInt("mopoinuse", 999);
    load();
    EXPECT_EQ(fd::keys::mopedInUse.get(*fx.store), 1);
    EXPECT_NE(find("mopo1"), nullptr);
}

}  // namespace

namespace {

// With no moped in use the five moped buttons neither answer nor look as
// if they would: their captions fade with them, and come back with a moped.
TEST_F(Garage, TheMopedButtonsLookShutWhileNoMopedIsInUse) {
    fx.store->setInt("newplayergarages", 1);
    fx.store->setInt("mopoinuse", 0);
    load();
    const char* buttons[] = {"opensellmenu", "gotoplay", "openpartsmenu", "openpaintmenu", "openupgradesmenu"};
    auto look = [&](const char* name) {
        Object* b = find(name);
        return std::make_pair(b->get<fd::UiButton>()->interactable, b->child(0)->get<fd::UiText>()->color.a);
    };
    for (const char* b : buttons) EXPECT_EQ(look(b), std::make_pair(false, 0.4f)) << b;
    EXPECT_EQ(look("openshopbutton"), std::make_pair(true, 1.0f)) << "the shop is how to get one";
    fx.store->setInt("mopoinuse", 2);
    room().loadmymoped();
    for (const char* b : buttons) EXPECT_EQ(look(b), std::make_pair(true, 1.0f)) << b;
}

}  // namespace
