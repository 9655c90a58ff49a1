// Walks every moped template and checks the names and child orders that the
// ride, the dressing, the camera, the opponent and the paint rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "content/catalogue.hpp"
#include "content/mopeds/moped_style.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "garage/moped_figures.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "ride/bike_control.hpp"
#include "ride/engine_sound.hpp"
#include "ride/hud_readouts.hpp"
#include "ride/moped_sounds.hpp"
#include "ride/nitro_effects.hpp"
#include "ride/ride_prompt.hpp"
#include "ride/wheel_effects.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Object;

// Googletest makes a new fixture for each test, so each starts with its own runtime. Within a
// test, the loops remove every moped they spawn before the next one.
struct MopedTemplates : ::testing::Test {
    fdtest::SceneFixture fx;
    fd::Scene* scene = nullptr;
    void SetUp() override {
        // The templates must be registered before spawn asks for them by name.
        fd::registerRideTemplates(fx.rt);
        scene = &fx.load([](fd::Scene&) {});
    }
    Object& spawn(int n) {
        Object* o = scene->instantiate("mopo" + std::to_string(n));
        EXPECT_NE(o, nullptr) << n;
        return *o;
    }
};

// Every object below root with this name.
int countNamed(const Object& root, const std::string& name) {
    // The root counts too. A result of 1 shows that a lookup by name has just one possible answer;
    // 0 means the name is missing and 2 that it is ambiguous.
    int n = root.name() == name ? 1 : 0;
    for (const Object* c : root.children()) n += countNamed(*c, name);
    return n;
}

int countLabelled(const Object& root, const std::string& label) {
    // A label on an object without a renderer doesn't count, since there would be nothing to
    // paint.
    int n = root.hasLabel(label) && root.get<fd::MeshRenderer>() ? 1 : 0;
    for (const Object* c : root.children()) n += countLabelled(*c, label);
    return n;
}

// Both ends are included. For (3, 7, 3), child 3 must be active and 4 to 7 inactive. A missing
// child fails the check, and only the child's own flag is read, not its parents'.
bool shownOnly(const Object& parent, size_t first, size_t last, size_t shown) {
    for (size_t i = first; i <= last; ++i) {
        const Object* c = parent.child(i);
        if (!c || c->activeSelf() != (i == shown)) return false;
    }
    return true;
}

TEST_F(MopedTemplates, EveryModelHasTheNamedMountsAndVariants) {
    // The loops here run to a literal 31, so a model added to the styles stops this test until the
    // number is raised.
    ASSERT_EQ(fd::mopedStyleCount(), 31);
    for (int n = 1; n <= 31; ++n) {
        SCOPED_TRACE("mopo" + std::to_string(n));
        Object& m = spawn(n);
        EXPECT_EQ(m.name(), "mopo" + std::to_string(n));
        // Each name the rules look up occurs once on the moped.
        for (const char* name : {"Main", "putkenpaikka", "turbonpaikka", "nitronpaikka", "iskarinpaikka", "WheelBack",
                                 "WheelFront", "chassisparent", "etujarrulevyparent", "takajarrulevyparent",
                                 "Components", "kickstandparent", "Player", " L Calf", "Skin_Mesh", "helmet",
                                 "Collider", "LowCrashSound", "eturengas", "WheelBackWheelContact",
                                 "WheelFrontWheelContact"})
            EXPECT_EQ(countNamed(m, name), 1) << name;

        // The part mounts hold five variants with the stock one shown.
        for (const char* mount : {"putkenpaikka", "turbonpaikka", "nitronpaikka", "iskarinpaikka"}) {
            Object* o = m.findChild(mount);
            ASSERT_NE(o, nullptr) << mount;
            EXPECT_EQ(o->childCount(), 5u) << mount;
            EXPECT_TRUE(shownOnly(*o, 0, 4, 0)) << mount;
        }
        // Wheels: tyres and rims by stage in the holder, older rims beside it.
        Object* back = m.findChild("WheelBack");
        Object* front = m.findChild("WheelFront");
        ASSERT_TRUE(back && front);
        // The least counts guard the fixed child indices: the set of tyres and rims must be child
        // 0 of each wheel.
        ASSERT_GE(back->childCount(), 6u);
        ASSERT_GE(front->childCount(), 5u);
        Object* backSet = back->child(0);
        Object* frontSet = front->child(0);
        // The back holder has three leading children, then five tyres at 3 to 7 and five rims at 8
        // to 12, which makes 13. The front has two leading children, so its tyres sit at 2 to 6
        // and its rims at 7 to 11, 12 in all. An object inserted in front of them shifts every
        // stage.
        ASSERT_EQ(backSet->childCount(), 13u);
        ASSERT_EQ(frontSet->childCount(), 12u);
        EXPECT_TRUE(shownOnly(*backSet, 3, 7, 3));
        EXPECT_TRUE(shownOnly(*backSet, 8, 12, 8));
        EXPECT_TRUE(shownOnly(*frontSet, 2, 6, 2));
        EXPECT_TRUE(shownOnly(*frontSet, 7, 11, 7));
        // The two wheels use different labels, rim1 at the back and rim at the front, so code that
        // looks up one label reaches only that wheel's rims.
        for (size_t i = 8; i <= 12; ++i) EXPECT_TRUE(backSet->child(i)->hasLabel("rim1")) << i;
        for (size_t i = 7; i <= 11; ++i) EXPECT_TRUE(frontSet->child(i)->hasLabel("rim")) << i;
        // The visual wheels carry a box that only the crash switches on.
        for (Object* w : {back, front}) {
            auto* box = w->get<fd::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->enabled());
        }
        // Chassis: three variants, each with its rear axle marker.
        Object* chassis = m.findChild("chassisparent");
        ASSERT_GE(chassis->childCount(), 5u);
        Object* variants = chassis->child(0);
        ASSERT_EQ(variants->childCount(), 3u);
        EXPECT_TRUE(shownOnly(*variants, 0, 2, 0));
        // The marker is looked for inside each variant, so there is one whichever chassis is
        // shown.
        for (size_t i = 0; i < 3; ++i) EXPECT_NE(variants->child(i)->findChild("takarenkaanpaikka"), nullptr) << i;
        // The nitro flame and the three viewpoints of the camera.
        Object* comps = m.findChild("Components");
        // Six children at least: the flame at index 2 and the viewpoints at 3 to 5, which the next
        // test compares with the bike's camera list.
        ASSERT_GE(comps->childCount(), 6u);
        EXPECT_NE(comps->child(2)->get<fd::ParticleEmitter>(), nullptr);
        bool onTopLevel = false;
        // Only direct children of the moped's first two children are looked at. Components nested
        // one level deeper would be found by findChild above but would fail here.
        for (size_t i = 0; i < 2; ++i)
            for (const Object* c : m.child(i)->children()) onTopLevel |= c->name() == "Components";
        EXPECT_TRUE(onTopLevel) << "the online camera looks for it under children 0 and 1";
        EXPECT_NE(m.findChild("kickstandparent")->child(0), nullptr);
        // Removal and flush come at the end of each round, so that the next model is spawned
        // without this one beside it.
        scene->remove(&m);
        scene->flushRemovals();
    }
}

TEST_F(MopedTemplates, BikeControlLinksAndSettingsComeFromTheModel) {
    for (int n = 1; n <= 31; ++n) {
        SCOPED_TRACE("mopo" + std::to_string(n));
        Object& m = spawn(n);
        auto* bike = m.get<fd::BikeControl>();
        ASSERT_NE(bike, nullptr);
        ASSERT_NE(m.get<fd::RigidBody>(), nullptr);
        const fd::BikeSetting& s = bike->setting();
        const size_t gears = s.gears.size();
        // The list includes reverse, so 4 to 7 entries mean 3 to 6 forward gears.
        EXPECT_GE(gears, 4u);
        EXPECT_LE(gears, 7u);
        EXPECT_LT(s.gears[0], 0) << "reverse comes first";
        // Starts at 2 because each ratio is compared with the one before it: first gear has only
        // the negative reverse ratio below it, and the falling order holds among the forward gears
        // alone.
        for (size_t g = 2; g < gears; ++g) EXPECT_LT(s.gears[g], s.gears[g - 1]) << g;
        // At least first gear can lift the front wheel (figures above 40).
        EXPECT_GT(bike->state().wheelieBase, 40);
        const fd::ConnectWheel& w = bike->wheelSet().wheels;
        ASSERT_TRUE(w.wheelFront && w.wheelBack && w.AxleFront && w.AxleBack);
        EXPECT_EQ(w.wheelFront->name(), "WheelFront");
        EXPECT_EQ(w.wheelBack->name(), "WheelBack");
        // Each wheel must hang directly on its own axle; a holder put between them would break
        // this link.
        EXPECT_EQ(w.wheelBack->parent(), w.AxleBack);
        EXPECT_EQ(w.wheelFront->parent(), w.AxleFront);
        ASSERT_NE(s.MainBody, nullptr);
        // The main body has to be the moped's first child, and the rider a direct child of that
        // body.
        EXPECT_EQ(s.MainBody, m.child(0));
        EXPECT_NE(s.bikeSteer, nullptr);
        ASSERT_NE(s.bikerMan, nullptr);
        EXPECT_EQ(s.bikerMan->name(), "Player");
        EXPECT_EQ(s.bikerMan->parent(), s.MainBody);
        Object* comps = m.findChild("Components");
        ASSERT_EQ(s.cameraSwitchView.size(), 3u);
        // View i is child 3 + i of Components, so the three views are children 3, 4 and 5 in that
        // order. The objects themselves are compared, not their names.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s.cameraSwitchView[i], comps->child(3 + i)) << i;
        // The views follow the rules on the root, with the moped's own sources and flame.
        const auto* engine = m.get<fd::EngineSound>();
        const auto* sounds = m.get<fd::MopedSounds>();
        const auto* nitro = m.get<fd::NitroEffects>();
        ASSERT_TRUE(engine && sounds && nitro);
        EXPECT_TRUE(m.get<fd::WheelEffects>() && m.get<fd::HudReadouts>() && m.get<fd::RidePrompt>());
        EXPECT_NE(nitro->flame(), nullptr);
        for (fd::AudioSource* a : {engine->idleLoop(), engine->lowLoop(), engine->highLoop(), sounds->crashThump(),
                                   nitro->hiss(), sounds->gearClick()})
            EXPECT_NE(a, nullptr);
        EXPECT_EQ(sounds->crashThump()->object().name(), "LowCrashSound");
        // The wheel contacts were made at the wheels when the template was built.
        ASSERT_EQ(bike->wheels().size(), 2u);
        // Index 1 is the back wheel in this list, as the name of its contact object confirms.
        EXPECT_NE(bike->wheels()[1].collider, nullptr);
        EXPECT_EQ(bike->wheels()[1].collider->object().name(), "WheelBackWheelContact");
        scene->remove(&m);
        scene->flushRemovals();
    }
}

TEST_F(MopedTemplates, CatalogueEntryMatchesTheDataFile) {
    const fd::Catalogue& cat = fd::gameCatalogue();
    ASSERT_EQ(static_cast<int>(cat.size()), fd::mopedStyleCount());
    for (int n = 1; n <= 31; ++n) {
        Object& m = spawn(n);
        auto* e = m.get<fd::MopedFigures>();
        ASSERT_NE(e, nullptr) << n;
        // Models count from 1 and the catalogue from 0: mopo1 is entry 0 and mopo31 is entry 30.
        const fd::CatalogueEntry& c = cat[static_cast<size_t>(n - 1)];
        EXPECT_EQ(e->mopo, n);
        EXPECT_EQ(e->namee, c.namee);
        EXPECT_EQ(e->prize, c.prize);
        // The five figures are compared as one tuple and exactly, so a rounded copy of any of them
        // fails.
        EXPECT_EQ(std::tie(e->speed, e->acc, e->wheelie, e->grip, e->durability),
                  std::tie(c.speed, c.acc, c.wheelie, c.grip, c.durability))
            << n;
        scene->remove(&m);
        scene->flushRemovals();
    }
}

TEST_F(MopedTemplates, PaintAreasAreLabelledAndSpecialMeshesHaveTheirSlots) {
    // Meshes with several material slots. The slot counts belong to these named parts, so a
    // rebuilt part must keep its number of submeshes.
    struct Special {
        int mopo;
        const char* name;
        size_t slots;
    } specials[] = {{23, "10rkatteet", 6}, {23, "Mesh112", 2},  {26, "bike8katteet", 2},
                    {29, "h2r tankki", 3}, {29, "h2r etukate", 4}, {29, "ksk ninj00", 5}};
    for (const auto& sp : specials) {
        Object& m = spawn(sp.mopo);
        Object* o = m.findChild(sp.name);
        ASSERT_NE(o, nullptr) << sp.name;
        auto* r = o->get<fd::MeshRenderer>();
        ASSERT_NE(r, nullptr) << sp.name;
        EXPECT_EQ(r->mesh->submeshes.size(), sp.slots) << sp.name;
        // There must be as many materials as submeshes, so that slot k of one belongs to slot k of
        // the other.
        EXPECT_EQ(r->materials.size(), sp.slots) << sp.name;
        scene->remove(&m);
        scene->flushRemovals();
    }
    for (int n = 1; n <= 31; ++n) {
        Object& m = spawn(n);
        for (const char* label : {"body", "rim1", "rim", "chassis"}) EXPECT_GT(countLabelled(m, label), 0) << n << label;
        // The condition is evaluated before the choice: models 15 and 16 must have exactly one
        // object of this name, and every other model none.
        EXPECT_EQ(countNamed(m, "turbo2"), n == 15 || n == 16 ? 1 : 0) << n;
        scene->remove(&m);
        scene->flushRemovals();
    }
}

TEST_F(MopedTemplates, TwoCopiesOfOneModelDoNotShareTheirPaint) {
    Object& a = spawn(7);
    Object& b = spawn(7);
    // The label search covers the whole scene and finds parts of both copies. The walk up through
    // the parents picks the first part that belongs to the moped asked for; if there is none, the
    // result is null and the assertion below stops the test.
    auto paintOf = [](Object& m) {
        for (Object* o : m.scene().findAllWithLabel("body"))
            for (const Object* p = o; p; p = p->parent())
                if (p == &m) return o->get<fd::MeshRenderer>()->materials[0];
        return std::shared_ptr<fd::Material>();
    };
    auto pa = paintOf(a), pb = paintOf(b);
    ASSERT_TRUE(pa && pb);
    // The pointer refers to the material in use, so this repaints the first copy itself. Were it
    // shared, the second copy's red would read 0 as well; the check relies on model 7's body
    // having some red to begin with.
    pa->color = {0, 0, 0, 1};
    EXPECT_NE(pb->color.r, 0.0f);
}

TEST(MopedStyles, ModelsAreTellApartAndGrowUpTheCatalogue) {
    // A look is the kind plus the body's red, green and blue. Two models may share a colour if
    // their kinds differ, but the insert fails when all four values repeat.
    std::set<std::tuple<int, float, float, float>> looks;
    const fd::Catalogue& cat = fd::gameCatalogue();
    for (int n = 1; n <= fd::mopedStyleCount(); ++n) {
        const fd::MopedStyle* s = fd::mopedStyle(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->mopo, n);
        EXPECT_TRUE(looks.insert({static_cast<int>(s->kind), s->body.r, s->body.g, s->body.b}).second)
            << "mopo" << n << " looks like an earlier model";
        // The first model has no predecessor. For n = 2 the entries compared are 0 and 1.
        if (n > 1) {
            const auto& prev = cat[static_cast<size_t>(n - 2)];
            const auto& cur = cat[static_cast<size_t>(n - 1)];
            EXPECT_GT(cur.prize, prev.prize) << n;
            // The price must rise strictly, but the power may drop by up to 20 from one model to
            // the next: after 100, a value of 80 passes and 79 fails.
            EXPECT_GE(cur.horsepower + 20, prev.horsepower) << n;
        }
    }
    // The numbers just outside the range, 0 and 32, must give null rather than a neighbouring
    // style.
    EXPECT_EQ(fd::mopedStyle(0), nullptr);
    EXPECT_EQ(fd::mopedStyle(32), nullptr);
}

}  // namespace
