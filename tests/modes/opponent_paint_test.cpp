// The opponent's display moped wears the paint of its challenge's table
// entry, on the panels the moped templates label "body".
#include <gtest/gtest.h>

#include "../engine/scene_fixture.hpp"
#include "garage/paint_shop.hpp"
#include "modes/opponent.hpp"
#include "platform/render.hpp"

namespace {

struct Painted {
    const char* name;
    bool labelled;  // the templates' label, or the older tag
    bool alreadyUsed;
    bool takesPaint;
};

TEST(OpponentPaint, TheDisplayMopedsBodyPanelsTakeTheTablesPaint) {
    const Painted cases[] = {
        {"labelled panel", true, false, true},
        {"tagged panel", false, false, true},
        {"panel painted before", true, true, false},
    };
    fdtest::SceneFixture fx;
    fd::Opponent* opponent = nullptr;
    const fd::Color own{0.2f, 0.2f, 0.2f, 1};
    fx.load([&](fd::Scene& s) {
        for (const Painted& c : cases) {
            fd::Object& o = s.create(c.name);
            o.add<fd::MeshRenderer>().materials = {fd::Material::make("own", own)};
            if (c.labelled) o.addLabel("body");
            else o.setTag("body");
            if (c.alreadyUsed) o.addLabel(fd::usedPaintLabel("body"));
        }
        fd::Object& enemy = s.create("enemy");
        opponent = &enemy.add<fd::Opponent>();
        opponent->palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        opponent->reactions = {0.3f};
        opponent->paints = {2};
    });
    fx.frames(1);
    opponent->invoke("dressing");
    for (const Painted& c : cases) {
        fd::Object* o = fx.rt.scene()->find(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        const fd::Color got = o->get<fd::MeshRenderer>()->materials.at(0)->color;
        EXPECT_EQ(got.b, c.takesPaint ? 1.0f : own.b) << c.name;
        if (!c.labelled) {
            EXPECT_TRUE(o->tag().empty()) << c.name;
        } else {
            // Marked as used, so the player's paint, applied after the
            // player's moped is spawned, passes it by.
            EXPECT_TRUE(o->hasLabel(fd::usedPaintLabel("body"))) << c.name;
        }
    }
}

}  // namespace
