// The paint shop on the real moped templates and palette: what each area
// paints, the special meshes of mopeds 23, 26 and 29, the saved paint put
// on again, the storage's models each with its own paint, and buying.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/paint_menu.hpp"
#include "content/ride_scene.hpp"
#include "garage/paint_shop.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;
using fd::PaintArea;
using MatPtr = std::shared_ptr<fd::Material>;

void collect(Object& o, const std::string& label, bool activeOnly, std::vector<Object*>& out) {
    // An inactive object ends the walk with its whole subtree, so with activeOnly the variants
    // hidden under a mount are left out.
    if (activeOnly && !o.activeSelf()) return;
    if (o.hasLabel(label) && o.get<fd::MeshRenderer>()) out.push_back(&o);
    for (Object* c : o.children()) collect(*c, label, activeOnly, out);
}
std::vector<Object*> labelled(Object& root, const std::string& label, bool activeOnly = true) {
    std::vector<Object*> out;
    collect(root, label, activeOnly, out);
    return out;
}
// Returns a copy of the list of pointers, so a list taken before painting still names the old
// materials afterwards.
std::vector<MatPtr> materialsOf(Object& o) { return o.get<fd::MeshRenderer>()->materials; }

struct PaintShopTest : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::Scene* scene = nullptr;
    fd::PaintShop* shop = nullptr;

    void open(int moped) {
        // The shop learns the moped from the store, so the number is saved before the scene is
        // loaded.
        fd::keys::mopedInUse.set(*fx.store, moped);
        fd::registerRideTemplates(fx.rt);
        scene = &fx.load([](fd::Scene& s) {
            fd::Object& canvas = fd::uiCanvas(s);
            fd::buildPaintMenu(s, canvas);
            fd::uiObject(s, canvas, "shopmenu", {0, 0}, {10, 10}).setLocalPosition({9990, 0, 0});
            fd::uiLabel(s, canvas, "coins", {0, 0}, {10, 10}, "");
        });
        shop = scene->find("savepaintbutton")->get<fd::PaintShop>();
    }
    Object& spawn(int n, Object* parent = nullptr) {
        Object* o = scene->instantiate("mopo" + std::to_string(n));
        EXPECT_NE(o, nullptr);
        if (parent) o->setParent(parent);
        return *o;
    }
    // Paint numbers start at 1, so paint 20 is palette entry 19.
    MatPtr paint(int n) const { return shop->palette.at(size_t(n - 1)); }
};

TEST_F(PaintShopTest, EachAreaPaintsItsLabelledObjects) {
    struct Case {
        PaintArea area;
        const char* label;
        std::vector<const char*> untouched;
    } const cases[] = {{PaintArea::Body, "body", {"rim1", "rim", "chassis"}},
                       {PaintArea::Rim1, "rim1", {"body", "rim", "chassis"}},
                       {PaintArea::Rim2, "rim", {"body", "rim1", "chassis"}},
                       {PaintArea::Chassis, "chassis", {"body", "rim1", "rim"}}};
    open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Object& m = spawn(1);
        // Filled and compared by the same two loops over the same labels, which is what lets the
        // running index k match each object with its own earlier list.
        std::vector<std::vector<MatPtr>> before;
        for (const char* other : c.untouched)
            for (Object* o : labelled(m, other)) before.push_back(materialsOf(*o));
        shop->area = static_cast<int>(c.area);
        shop->paintnow(20);
        EXPECT_EQ(shop->paint[c.area], 20);
        ASSERT_FALSE(labelled(m, c.label).empty());
        for (Object* o : labelled(m, c.label)) EXPECT_EQ(materialsOf(*o).at(0), paint(20)) << o->name();
        size_t k = 0;
        for (const char* other : c.untouched)
            for (Object* o : labelled(m, other)) EXPECT_EQ(materialsOf(*o), before.at(k++)) << o->name();
        // Taken away so that the next area is painted on a fresh moped and only one is in the
        // scene at a time.
        scene->remove(&m);
        scene->flushRemovals();
    }
}

TEST_F(PaintShopTest, BodyPaintOfTheMopedsWithTheirOwnMeshes) {
    struct Case {
        int moped;
        // Mesh name and the number of slots it ends up with, all of them filled with the one
        // paint. For moped 23 this is six on one mesh and two on the other.
        std::vector<std::pair<const char*, size_t>> meshes;
        // True only for moped 29, where the objects labelled body are painted besides the named
        // meshes; on 26 and 23 they keep their own paint.
        bool labelledToo;
    } const cases[] = {
        {26, {{"bike8katteet", 2}}, false},
        {23, {{"10rkatteet", 6}, {"Mesh112", 2}}, false},
        {29, {{"h2r tankki", 3}, {"h2r etukate", 4}, {"ksk ninj00", 5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("moped " + std::to_string(c.moped));
        open(c.moped);
        Object& m = spawn(c.moped);
        std::vector<std::vector<MatPtr>> before;
        for (Object* o : labelled(m, "body")) before.push_back(materialsOf(*o));
        // No area is chosen first: the shop starts on the body.
        shop->paintnow(7);
        for (const auto& [name, slots] : c.meshes) {
            Object* o = m.findChild(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(materialsOf(*o), std::vector<MatPtr>(slots, paint(7))) << name;
        }
        size_t k = 0;
        for (Object* o : labelled(m, "body")) {
            const auto now = materialsOf(*o);
            if (c.labelledToo) EXPECT_EQ(now.at(0), paint(7)) << o->name();
            else EXPECT_EQ(now, before.at(k)) << o->name() << " keeps its own paint";
            ++k;
        }
    }
}

TEST_F(PaintShopTest, LoadingPutsOnNumbersFromTwoAndKeepsTheMopedsOwnBelow) {
    struct Case {
        const char* name;
        int body;
        bool painted;
    } const cases[] = {{"new player: 0", 0, false}, {"paint 1 saved", 1, false}, {"paint 2", 2, true}, {"paint 32", 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fd::keys::usedColor(1).set(*fx.store, c.body);
        // Low graphics, because the high setting gives a loaded object another material with the
        // lit shader, and the comparison with the moped's own material is by pointer.
        fd::keys::graphicsHigh.set(*fx.store, 0);
        open(1);
        Object& m = spawn(1);
        const auto own = materialsOf(*labelled(m, "body").at(0));
        shop->loadmopedcolors();
        EXPECT_EQ(shop->area, 0);
        // A saved 1 is remembered as the number although nothing is painted for it.
        EXPECT_EQ(shop->paint[PaintArea::Body], c.body);
        for (Object* o : labelled(m, "body"))
            EXPECT_EQ(materialsOf(*o).at(0), c.painted ? paint(c.body) : own.at(0)) << o->name();
    }
    // Paint 1 from the palette paints entry 0 (it is only the saved 1 that
    // keeps the moped's own).
    Object& m = spawn(1);
    shop->paintnow(1);
    EXPECT_EQ(materialsOf(*labelled(m, "body").at(0)).at(0), paint(1));
}

TEST_F(PaintShopTest, HighGraphicsDrawsEveryLoadedObjectWithTheLitShader) {
    for (int high : {0, 1}) {
        SCOPED_TRACE(high ? "High" : "Low");
        fd::keys::graphicsHigh.set(*fx.store, high);
        open(1);
        Object& m = spawn(1);
        Object* o = labelled(m, "chassis").at(0);
        // Works on a copy, so the material that came with the template is left as it is.
        auto unlit = std::make_shared<fd::Material>(*materialsOf(*o).at(0));
        unlit->shader = "Unlit";
        o->get<fd::MeshRenderer>()->materials = {unlit};
        shop->loadmopedcolors();  // nothing saved: only the shader may change
        // In the high setting this is another material: it has the same red value and the lit
        // shader, while the one put on above still says Unlit.
        const MatPtr now = materialsOf(*o).at(0);
        EXPECT_EQ(now->shader, high ? "Standard" : "Unlit");
        EXPECT_EQ(now->color.r, unlit->color.r);
        EXPECT_EQ(unlit->shader, "Unlit") << "the shared material itself is left alone";
    }
}

TEST_F(PaintShopTest, APaintNumberPastThePaletteChangesNothing) {
    open(1);
    Object& m = spawn(1);
    const auto own = materialsOf(*labelled(m, "body").at(0));
    // 0 and 33 sit just outside the range 1 to 32. A refused number leaves the materials as they
    // were and is not remembered either.
    for (int n : {0, -1, 33, 1000}) {
        shop->paintnow(n);
        EXPECT_EQ(materialsOf(*labelled(m, "body").at(0)), own) << n;
        EXPECT_EQ(shop->paint[PaintArea::Body], 0) << n;
    }
}

TEST_F(PaintShopTest, StoredMopedsEachTakeTheirOwnPaintAndUseTheirLabelsUp) {
    open(1);
    Object& a = spawn(1);
    Object& b = spawn(26);
    fd::PaintNumbers pa, pb;
    pa[PaintArea::Body] = 17;
    pa[PaintArea::Rim1] = 5;
    pb[PaintArea::Body] = 20;
    // The moped number is passed along with the model, since special meshes go by moped: b is
    // painted as 26 while the moped in use is 1.
    shop->paintStoredModel(a, 1, pa);
    shop->paintStoredModel(b, 26, pb);
    for (Object* o : labelled(a, "body")) EXPECT_EQ(materialsOf(*o).at(0), paint(17)) << o->name();
    // Hidden rim variants too, so that the stage shown later has the paint.
    const auto rims = labelled(a, "rim1", false);
    // Guards the loop below: with a single rim it would say nothing about hidden variants.
    ASSERT_GT(rims.size(), 1u);
    for (Object* o : rims) EXPECT_EQ(materialsOf(*o).at(0), paint(5)) << o->name();
    EXPECT_EQ(materialsOf(*b.findChild("bike8katteet")), std::vector<MatPtr>(2, paint(20)));
    for (Object* o : labelled(b, "body")) EXPECT_NE(materialsOf(*o).at(0), paint(20)) << o->name();
    // The mark stands beside the plain label and does not replace it: the rims above were still
    // found as rim1 after painting. A later load passes marked objects by.
    for (Object* o : labelled(a, "body", false)) EXPECT_TRUE(o->hasLabel(fd::usedPaintLabel("body")));
    // Used-up labels answer no more: the moped in use's paint passes them by.
    fd::keys::usedColor(1).set(*fx.store, 9);
    shop->loadmopedcolors();
    for (Object* o : labelled(a, "body")) EXPECT_EQ(materialsOf(*o).at(0), paint(17)) << o->name();
}

TEST_F(PaintShopTest, TheOpponentsDisplayMopedKeepsItsPaint) {
    open(1);
    Object& enemy = scene->create("enemy");
    // Both mopeds are the same model with the same labels; only the parent named enemy sets this
    // one apart.
    Object& theirs = spawn(1, &enemy);
    Object& ours = spawn(1);
    const auto own = materialsOf(*labelled(theirs, "body").at(0));
    fd::keys::usedColor(1).set(*fx.store, 12);
    shop->loadmopedcolors();
    EXPECT_EQ(materialsOf(*labelled(ours, "body").at(0)).at(0), paint(12));
    EXPECT_EQ(materialsOf(*labelled(theirs, "body").at(0)), own);
}

TEST_F(PaintShopTest, AreaButtonsShowTheChosenArea) {
    open(1);
    // In the order of the area numbers, so button k must set area k.
    const char* buttons[] = {"selectbodypaint", "selectvanne1paint", "selectvanne2paint", "selectchassispaint"};
    const char* ops[] = {"isbody", "isrim1", "isrim2", "ischassis"};
    for (int k = 0; k < 4; ++k) {
        scene->find(buttons[k])->get<fd::UiButton>()->onClick();
        EXPECT_EQ(shop->area, k) << ops[k];
        // The chosen button is at full brightness and the other three at half, read from the green
        // channel.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(scene->find(buttons[j])->get<fd::UiImage>()->color.g, j == k ? 1.0f : 0.5f) << ops[k];
    }
    // A palette button passes its paint number and names the paint.
    scene->find("palettebutton3")->get<fd::UiButton>()->onClick();
    // The loop ended on the chassis button, so the palette click paints that area.
    EXPECT_EQ(shop->paint[PaintArea::Chassis], 3);
    EXPECT_EQ(scene->find("paintname")->get<fd::UiText>()->text, "Yellow (metallic)");
}

TEST_F(PaintShopTest, BuyingThePaintJob) {
    struct Case {
        const char* name;
        int coins;
        bool bought;
    } const cases[] = {{"moped 4 with 1999 coins: the coin shop", 1999, false}, {"moped 4 with 2000 coins", 2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fd::keys::coins.set(*fx.store, c.coins);
        // Cleared for each case, so that a number found later can only come from this purchase.
        for (int k = 1; k <= 4; ++k) fd::keys::usedColor(k).set(*fx.store, 0);
        open(4);
        // Opening the menu puts the price on the buy button and moves the menu to x 0.
        fd::openPaintMenu(*scene);
        EXPECT_EQ(shop->price, 2000);
        EXPECT_EQ(scene->find("savepaintbutton")->child(0)->get<fd::UiText>()->text, "Buy\n2000");
        EXPECT_EQ(scene->find("paintmenu")->localPosition().x, 0);
        shop->isrim2();
        shop->paintnow(6);
        shop->ischassis();
        shop->paintnow(8);
        scene->find("savepaintbutton")->get<fd::UiButton>()->onClick();
        EXPECT_EQ(fd::keys::coins.get(*fx.store), c.bought ? 0 : c.coins);
        // The store numbers the areas in another order than the shop: the body is 1, the chassis 2
        // and the second rim 4.
        EXPECT_EQ(fd::keys::usedColor(4).get(*fx.store), c.bought ? 6 : 0) << "rim 2";
        EXPECT_EQ(fd::keys::usedColor(2).get(*fx.store), c.bought ? 8 : 0) << "chassis";
        EXPECT_EQ(scene->find("shopmenu")->localPosition().x, c.bought ? 9990 : 0);
        EXPECT_EQ(scene->find("paintmenu")->localPosition().x, c.bought ? 9990 : 0);
        if (c.bought) {
            EXPECT_EQ(scene->find("coins")->get<fd::UiText>()->text, "0");
        }
    }
}

}  // namespace
