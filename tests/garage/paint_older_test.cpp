// The older colour shop's components on a garage copy: a colour button
// tints its area and prices it by the moped on show, the buy button pays
// the sum once and keeps the colours per moped; and the two small button
// components of the paint menus.
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "garage/paint_older.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/shown_moped.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;

struct OlderColourShopScene : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::Scene* scene = nullptr;
    fd::OlderPaintColours* colours = nullptr;
    fd::OlderPaintSave* save = nullptr;
    Object* body = nullptr;
    Object* rim = nullptr;
    Object* frame = nullptr;

    void open(int moped) {
        scene = &fx.load([&](fd::Scene& s) {
            s.create("renderplace").add<fd::ShownMoped>().mopo = moped;
            colours = &s.create(fd::kOlderPaintColours).add<fd::OlderPaintColours>();
            // Index k holds colour k + 1, each with a red of its own; colour numbers start at 1
            // and 11 is the last.
            for (int k = 0; k < 11; ++k)
                colours->colours[size_t(k)] = fd::Material::make("rimcolor" + std::to_string(k + 1), {k / 10.0f, 0, 0, 1});
            colours->reff = fd::Material::make("reff", {1, 1, 1, 1});
            colours->defaultmusta = fd::Material::make("defaultmusta", {0, 0, 0, 1});
            Object& buy = s.create(fd::kOlderPaintSave);
            s.create("caption", &buy).add<fd::UiText>();
            s.create("total", &buy).add<fd::UiText>();
            save = &buy.add<fd::OlderPaintSave>();
            // Each part starts with a material called own, so a part that was not painted can be
            // told by that name.
            auto part = [&](const char* name, const char* label) {
                Object& o = s.create(name);
                o.addLabel(label);
                o.add<fd::MeshRenderer>().materials = {fd::Material::make("own", {0, 1, 0, 1})};
                return &o;
            };
            body = part("tank", "body1");
            rim = part("rimfront", "rim");
            frame = part("frame", "chassis");
        });
        save->loadmopo();
    }
    void press(int area, int colour) {
        Object& b = scene->create("colourbutton");
        auto& sel = b.add<fd::OlderColourButton>();
        // isrim is an area number, not a yes or no: 0 paints the body, 1 the rims and 2 the
        // chassis.
        sel.isrim = area;
        sel.colornumber = colour;
        sel.select();
    }
    std::string total() const { return save->object().child(1)->get<fd::UiText>()->text; }
};

TEST_F(OlderColourShopScene, Moped7BodyColour9AndRimColour3Cost50000) {
    open(7);
    EXPECT_EQ(total(), "0");
    press(0, 9);
    press(1, 3);
    EXPECT_EQ(total(), "50000");
    // Compares the shared pointers: the part must carry the very material of the palette, not a
    // copy with the same colour.
    EXPECT_EQ(body->get<fd::MeshRenderer>()->materials.at(0), colours->colour(9));
    EXPECT_EQ(rim->get<fd::MeshRenderer>()->materials.at(0), colours->colour(3));
    // Colour 12 picks none: nothing painted and the chassis price stays.
    press(2, 12);
    EXPECT_EQ(frame->get<fd::MeshRenderer>()->materials.at(0)->name, "own");
    EXPECT_EQ(total(), "50000");

    fd::keys::coins.set(*fx.store, 49999);
    save->savepainttomopo();
    EXPECT_EQ(fd::keys::olderBodyColor(7).get(*fx.store), 0) << "short of coins: nothing happens";
    // One coin above the price, so the 1 that remains shows that exactly 50000 was taken. The same
    // call with 49999 left the body colour unsaved.
    fd::keys::coins.set(*fx.store, 50001);
    save->savepainttomopo();
    EXPECT_EQ(fd::keys::coins.get(*fx.store), 1);
    EXPECT_EQ(fd::keys::olderBodyColor(7).get(*fx.store), 9);
    EXPECT_EQ(fd::keys::olderRimColor(7).get(*fx.store), 3);
    // The chassis keeps the number 12 although that press painted nothing and added nothing to the
    // sum.
    EXPECT_EQ(fd::keys::olderChassisColor(7).get(*fx.store), 12);
    EXPECT_EQ(fd::keys::lastMoped.get(*fx.store), 7);
}

TEST_F(OlderColourShopScene, Moped6TakesTheBodyColourWithItsOwnMaterials) {
    open(6);
    // The object named Steer carries the same label as the tank but gets two slots and not three;
    // in both the colour goes into the last slot.
    Object& steer = scene->create("Steer");
    steer.addLabel("body1");
    steer.add<fd::MeshRenderer>();
    // Has no label: for moped 6 the chassis colour goes to the object of this name, and the frame
    // labelled chassis keeps its own material.
    Object& cross = scene->create("crossirunko");
    cross.add<fd::MeshRenderer>();
    press(0, 4);
    EXPECT_EQ(body->get<fd::MeshRenderer>()->materials,
              (std::vector<std::shared_ptr<fd::Material>>{colours->reff, colours->defaultmusta, colours->colour(4)}));
    EXPECT_EQ(steer.get<fd::MeshRenderer>()->materials,
              (std::vector<std::shared_ptr<fd::Material>>{colours->reff, colours->colour(4)}));
    press(2, 5);
    EXPECT_EQ(cross.get<fd::MeshRenderer>()->materials,
              (std::vector<std::shared_ptr<fd::Material>>{colours->colour(5), colours->colour(5)}));
    EXPECT_EQ(frame->get<fd::MeshRenderer>()->materials.at(0)->name, "own");
    // Two areas at 10000 each for moped 6, against 50000 for two areas of moped 7.
    EXPECT_EQ(total(), std::to_string(10000 + 10000));
}

TEST(PaintMenuButtons, PictureAndShade) {
    fdtest::SceneFixture fx;
    fd::Scene& s = fx.load([](fd::Scene&) {});
    Object& b = s.create("button");
    b.add<fd::UiImage>();
    s.create("picture", &b).add<fd::UiImage>();
    b.add<fd::ButtonPicture>().myimage = 42;
    b.add<fd::ButtonShade>();
    // Messages go by name to the components on the button: change sets the sprite of the child
    // image, while clicknow and clicknow2 recolour the button's own image.
    b.sendMessage("change");
    EXPECT_EQ(b.child(0)->get<fd::UiImage>()->sprite, 42);
    b.sendMessage("clicknow");
    EXPECT_EQ(b.get<fd::UiImage>()->color.r, 0.5f);
    EXPECT_EQ(b.get<fd::UiImage>()->color.a, 1.0f);
    // clicknow2 undoes the darkening and makes the image half transparent, so both messages set
    // brightness and opacity together.
    b.sendMessage("clicknow2");
    EXPECT_EQ(b.get<fd::UiImage>()->color.r, 1.0f);
    EXPECT_EQ(b.get<fd::UiImage>()->color.a, 0.5f);
}

}  // namespace
