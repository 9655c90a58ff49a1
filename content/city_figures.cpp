// The town's figures: pedestrians walking the pavements, cats in the park,
// cyclists and a pig herd, each knocked over into its rag-doll template by
// the moped. The rag-dolls are built upside down in their own frame (head
// and back towards -y): the knock turns their up back and down so that the
// push along it throws them ahead of the moped, head first.
#include <string>
#include <vector>

#include "content/city_figures.hpp"
#include "content/city_palette.hpp"
#include "content/city_triggers.hpp"
#include "content/city_world.hpp"
#include "content/mesh_kit.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "modes/animated_car.hpp"
#include "modes/town_ragdoll.hpp"
#include "modes/town_spinners.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/names.hpp"

namespace fd::city {
namespace {

struct FigureLook {
    Paint shirt, trousers, skin;
};

// Halving n makes trousers change at half the pace of shirts: figures 4 and 5 share trousers
// number 2 but ask for shirts 4 and 5.
FigureLook lookOf(int n) { return {shirtPaint(n), trousersPaint(n / 2), Paint::Skin}; }

// ---- rag-doll parts ---------------------------------------------------------

RigidBody& bodyPart(Object& o, float mass, const kit::MeshPtr& mesh) {
    o.add<MeshRenderer>(mesh, std::vector<kit::MatPtr>{paletteMaterial()});
    RigidBody& b = o.add<RigidBody>();
    b.setMass(mass);
    b.setAngularDrag(0.4f);
    // Skeleton parts start without gravity; the animals and the loose bicycle parts do not go
    // through here and keep the body's default.
    b.setUseGravity(false);
    return b;
}

// Builds a capsule that starts at the object's origin and grows along its +y, so the origin is the
// joint end and turning the object swings the limb about it. joinTo may be null, which leaves the
// limb unjoined.
Object& limb(Scene& s, Object& parent, const char* name, const Vec3& at, float len, float radius, float mass,
             Paint paint, RigidBody* joinTo) {
    Object& o = kit::node(s, parent, name, at);
    // A capsule cannot be shorter than its two round ends, so the height is held to at least the
    // diameter.
    o.add<CapsuleCollider>(radius, std::max(len, 2 * radius), 1, Vec3{0, len * 0.5f, 0});
    // Length, radius and paint shape the mesh and so belong in the key; without one of them a limb
    // could be given another's mesh. Name and mass do not affect it.
    const auto mesh = kit::cachedMesh(s, AssetKey(names::kCityTrack).add("limb").add(len).add(radius).add(static_cast<int>(paint)), [&] {
        Mesh m;
        m.append(makeCapsule(radius, len, 6), {0, len * 0.5f, 0});
        return painted(std::move(m), paint);
    });
    bodyPart(o, mass, mesh);
    if (joinTo) o.add<ConeJoint>(joinTo, Vec3{}, Vec3{0, 1, 0}).setLimits(60, 30);
    return o;
}

// The figure's skeleton as the rag-doll reads it: child 0 of the root, whose
// child 1 is the hips with the chest (and head), both thighs (the left
// with its shin) under it.
void skeleton(Scene& s, Object& root, const FigureLook& look) {
    Object& bones = kit::node(s, root, "skeleton");
    // Holds the place of child 0 so that the hips become child 1; removing it or adding a node
    // before the hips breaks that lookup.
    kit::node(s, bones, "rootbone");
    Object& hips = kit::node(s, bones, "hips");
    // This capsule lies along x, across the body; the mesh below is turned 90 degrees about z to
    // match.
    hips.add<CapsuleCollider>(0.17f, 0.4f, 0, Vec3{});
    RigidBody& hipsBody = bodyPart(hips, 10, kit::cachedMesh(s, AssetKey(names::kCityTrack).add("hips").add(static_cast<int>(look.trousers)), [&] {
        Mesh m;
        m.append(makeCapsule(0.17f, 0.44f, 6), {}, Quat::euler(0, 0, 90));
        return painted(std::move(m), look.trousers);
    }));
    Object& chest = limb(s, hips, "chest", {0, -0.05f, 0}, 0.5f, 0.19f, 8, look.shirt, &hipsBody);
    chest.setLocalRotation(Quat::euler(180, 0, 0));  // grows along -y, to the head
    // The head is a child of the turned chest, so +y here leads away from the hips: 0.62 along the
    // chest lands at -0.05 - 0.62 = -0.67 in the hips' frame.
    Object& head = kit::node(s, chest, "head", {0, 0.62f, 0});
    head.add<SphereCollider>(0.13f);
    bodyPart(head, 3, kit::cachedMesh(s, AssetKey(names::kCityTrack).add("head"), [] { return painted(makeSphere(0.13f, 4, 8), Paint::Skin); }));
    // The anchor, 0.1 back from the head's centre, sits at 0.52 on the chest, just past its 0.5
    // length. The limits are tighter than a limb's 60.
    head.add<ConeJoint>(chest.get<RigidBody>(), Vec3{0, -0.1f, 0}, Vec3{0, 1, 0}).setLimits(40, 30);
    Object& left = limb(s, hips, "leftthigh", {0.1f, 0.1f, 0}, 0.42f, 0.08f, 4, look.trousers, &hipsBody);
    limb(s, left, "leftshin", {0, 0.44f, 0}, 0.42f, 0.07f, 3, look.trousers, left.get<RigidBody>());
    // One piece without a knee, as long as the left leg's two: the shin starts at 0.44 and adds
    // 0.42, which makes 0.86.
    limb(s, hips, "rightleg", {-0.1f, 0.1f, 0}, 0.86f, 0.08f, 6, look.trousers, &hipsBody);
}

// Counts human rag-dolls as they are built, pedestrians and cyclists together, to pick their
// looks; it runs on from scene to scene.
int figureCount = 0;

Object& buildPedestrianRagdoll(Scene& s) {
    Object& root = s.create(kPedestrianRagdoll);
    // Has to come before anything else is put under the root, since the skeleton must be its child
    // 0.
    skeleton(s, root, lookOf(figureCount++));
    root.add<Ragdoll>(Ragdoll::Kind::Pedestrian);
    return root;
}

Object& buildCyclistRagdoll(Scene& s) {
    Object& root = s.create(kCyclistRagdoll);
    skeleton(s, root, lookOf(figureCount++));
    kit::node(s, root, "saddle");
    // The bicycle: frame and wheels, which fall their own way and go.
    auto loose = [&](const char* name, const Vec3& at, const kit::MeshPtr& mesh, const Vec3& size) {
        Object& o = paletted(s, root, name, mesh, at);
        o.add<BoxCollider>(size);
        o.add<RigidBody>().setMass(4);
        o.add<Remover>();
    };
    loose("bikeframe", {0, 0.3f, 0}, paintedBox(s, {1.0f, 0.08f, 0.08f}, Paint::BikeBlue), {1.0f, 0.3f, 0.1f});
    const auto wheel =
        kit::cachedMesh(s, AssetKey(names::kCityTrack).add("bikewheel"), [] { return painted(makeTorus(0.3f, 0.03f, 12, 4), Paint::Tyre); });
    loose("bikewheel", {0.5f, 0.6f, 0}, wheel, {0.1f, 0.6f, 0.6f});
    loose("bikewheel", {-0.5f, 0.6f, 0}, wheel, {0.1f, 0.6f, 0.6f});
    root.add<Ragdoll>(Ragdoll::Kind::Cyclist);
    return root;
}

// An animal has no skeleton: one box with its collider and body on the root itself. The sizes
// passed in repeat those of the standing animals, so change both together.
Object& animalRagdoll(Scene& s, const char* name, Ragdoll::Kind kind, const Vec3& size, float mass, Paint c) {
    Object& root = s.create(name);
    root.add<BoxCollider>(size);
    paletted(s, root, "animalbody", paintedBox(s, size, c, 0.05f));
    root.add<RigidBody>().setMass(mass);
    root.add<Ragdoll>(kind);
    return root;
}

// ---- standing figures ---------------------------------------------------------

Mesh standingFigure(const FigureLook& look) {
    // The origin is at the feet: legs span 0 to 0.9, the torso 0.85 to 1.55, and the head's
    // underside meets it at 1.68 - 0.13 = 1.55.
    Mesh m;
    mergePainted(m, makeCapsule(0.09f, 0.9f, 6), look.trousers, {0.1f, 0.45f, 0});
    mergePainted(m, makeCapsule(0.09f, 0.9f, 6), look.trousers, {-0.1f, 0.45f, 0});
    mergePainted(m, makeCapsule(0.2f, 0.7f, 6), look.shirt, {0, 1.2f, 0});
    mergePainted(m, makeSphere(0.13f, 4, 8), look.skin, {0, 1.68f, 0});
    return m;
}

void figure(Scene& s, Object& parent, const char* ragdollName, const Vec3& a, const Vec3& b, float speed, int n) {
    const FigureLook look = lookOf(n);
    // Skin is left out of the key because lookOf gives every figure the same one; varied skin
    // would have to be added here.
    const auto mesh = kit::cachedMesh(
        s, AssetKey(names::kCityTrack).add("figure").add(static_cast<int>(look.shirt)).add(static_cast<int>(look.trousers)),
        [&] { return standingFigure(look); });
    Object& o = paletted(s, parent, "pedestrian", mesh, a);
    o.add<KnockOver>(ragdollName, 0.9f);
    // With speed 0 the figure stands at a, and b is ignored.
    if (speed > 0) {
        auto& walk = o.add<PathAnimation>();
        walk.points = {a, b};
        walk.speed = speed;
        // Spreads the starting points along the walks: figure 9 begins at 2/7 of its path, so
        // neighbours do not move in step.
        walk.setNormalizedTime(static_cast<float>(n % 7) / 7.0f);
    }
}

void animal(Scene& s, Object& parent, const char* ragdollName, const Vec3& at, const Vec3& size, Paint c) {
    // The box is centred on its object, so it is raised by half its height to rest on the given
    // point.
    Object& o = paletted(s, parent, "animal", paintedBox(s, size, c, 0.05f), at + Vec3{0, size.y * 0.5f, 0});
    // The distance grows with the animal's length: 0.55 + 0.5 = 1.05 for a pig, 0.25 + 0.5 = 0.75
    // for a cat.
    o.add<KnockOver>(ragdollName, size.x * 0.5f + 0.5f);
}

}  // namespace

Object& buildPigHerd(Scene& s) {
    Object& root = s.create(kPigHerdTemplate);
    // The fixed seed gives the same herd each time the template is built. Positions are relative
    // to the root, so the herd moves with it.
    Random rnd(9);
    for (int i = 0; i < 7; ++i)
        animal(s, root, kPigRagdoll, {rnd.rangeFloat(-6, 6), 0, rnd.rangeFloat(-5, 5)}, {1.1f, 0.6f, 0.6f},
               Paint::Pig);
    return root;
}

// Standing figures and the herd's spawner hold just a template name, so the names registered here
// must be the ones they were given.
void registerFigureTemplates(Runtime& rt) {
    rt.registerTemplate(kPedestrianRagdoll, [](Scene& s) -> Object& { return buildPedestrianRagdoll(s); });
    rt.registerTemplate(kCyclistRagdoll, [](Scene& s) -> Object& { return buildCyclistRagdoll(s); });
    rt.registerTemplate(kCatRagdoll, [](Scene& s) -> Object& {
        return animalRagdoll(s, kCatRagdoll, Ragdoll::Kind::Cat, {0.5f, 0.3f, 0.2f}, 4, Paint::Cat);
    });
    rt.registerTemplate(kPigRagdoll, [](Scene& s) -> Object& {
        return animalRagdoll(s, kPigRagdoll, Ragdoll::Kind::Pig, {1.1f, 0.6f, 0.6f}, 1.5f, Paint::Pig);
    });
    rt.registerTemplate(kPigHerdTemplate, [](Scene& s) -> Object& { return buildPigHerd(s); });
}

// Pedestrians walking the pavements round the square and the middle
// streets, cats in the park and a cyclist on the pavement by the square.
void buildFigures(Scene& s, Object& plan) {
    Object& people = kit::node(s, plan, "people");
    // One seeded generator serves the whole function; an extra draw anywhere shifts every later
    // figure.
    Random rnd(30);
    int n = 0;
    const float pave = kHalfStreet + 2;
    for (float x : {city_layout::kStreetX[1], city_layout::kStreetX[2], city_layout::kStreetX[3]})
        for (float side : {-1.0f, 1.0f})
            for (int k = 0; k < 4; ++k) {
                // Drawn once and kept, because both ends of the walk need the same start for the
                // path to be 40 long.
                const float z0 = rnd.rangeFloat(-300, 180);
                figure(s, people, kPedestrianRagdoll, {x + side * pave, kKerb, z0}, {x + side * pave, kKerb, z0 + 40},
                       rnd.rangeFloat(1.1f, 1.6f), n++);
            }
    // People in the square, some standing.
    const Block sq = block(2, 3);
    for (int k = 0; k < 6; ++k) {
        const Vec3 a{rnd.rangeFloat(sq.x0 + 8, sq.x1 - 8), 0.04f, rnd.rangeFloat(sq.z0 + 14, sq.z1 - 40)};
        // k = 0 and 3 stand still, the other four walk. The far end is drawn for standing figures
        // too.
        figure(s, people, kPedestrianRagdoll, a, a + Vec3{rnd.rangeFloat(-20, 20), 0, rnd.rangeFloat(-8, 8)},
               k % 3 == 0 ? 0 : 1.2f, n++);
    }
    // Shares the walkers' mesh; the higher speed and the cyclist's rag-doll set it apart. By now n
    // is 30: 3 streets x 2 sides x 4 walkers, plus 6 in the square.
    figure(s, people, kCyclistRagdoll, {sq.x0 + 2, 0.02f, sq.z0 + 3}, {sq.x1 - 2, 0.02f, sq.z0 + 3}, 4.5f, n++);
    const Block park = block(1, 2);
    for (int k = 0; k < 3; ++k)
        animal(s, people, kCatRagdoll, {rnd.rangeFloat(park.x0 + 10, park.x1 - 10), kKerb, park.z0 + 2}, {0.5f, 0.3f, 0.2f},
               Paint::Cat);
}

}  // namespace fd::city
