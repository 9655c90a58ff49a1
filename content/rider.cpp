/*
 * Builds the rider twice from one set of seated-pose points: as a tree of bones that sits on a
 * moped, and as loose bodies held together by joints. Both are made in rider space at the world
 * origin: an object is placed first, then its mesh is made from the pose points and moved into
 * that object's frame. That order matters, because the placement also goes into the mesh's cache
 * key. The seated figure is hung on its parent once its parts are in place; the rag-doll is
 * registered as a template.
 */
#include "content/rider.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/mesh_kit.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "ride/bike_animation.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using MaterialPtr = std::shared_ptr<Material>;

// One instance dresses one rider, so its torso and arms share a single jacket material. A material
// list given to dress() must follow the order in which the mesh's pieces were appended.
struct Look {
    MaterialPtr jacket = Material::make("rider jacket", {0.13f, 0.15f, 0.20f, 1});
    MaterialPtr jeans = Material::make("rider jeans", {0.20f, 0.31f, 0.55f, 1});
    MaterialPtr boots = Material::make("rider boots", {0.09f, 0.07f, 0.06f, 1});
    MaterialPtr gloves = Material::make("rider gloves", {0.10f, 0.10f, 0.11f, 1});
    // Every rider gets its own helmet paint (the opponent's is repainted).
    MaterialPtr helmet = Material::make("rider helmet", {0.95f, 0.33f, 0.05f, 1});
    MaterialPtr visor = Material::make("rider visor", {0.05f, 0.06f, 0.09f, 1});
    MaterialPtr stripe = Material::make("rider stripe", {0.97f, 0.95f, 0.90f, 1});
};

// The seated pose in rider space: origin at the seat, +z forward, x right.
// Index 0 is the left side, 1 the right.
namespace pose {
constexpr Vec3 hip[2] = {{-0.10f, 0.08f, 0.0f}, {0.10f, 0.08f, 0.0f}};
constexpr Vec3 knee[2] = {{-0.16f, 0.14f, 0.40f}, {0.16f, 0.14f, 0.40f}};
// The ankle has no point of its own: ankle() derives it from the knee, this length and the calf's
// rest turn, so moving a knee moves the foot with it.
constexpr float calfLength = 0.42f;
constexpr Vec3 pelvis{0, 0.08f, -0.02f};
constexpr Vec3 spineBase{0, 0.12f, -0.04f};
constexpr Vec3 neck{0, 0.62f, 0.12f};
constexpr Vec3 headCentre{0, 0.78f, 0.17f};
constexpr float headRadius = 0.145f;
constexpr Vec3 shoulder[2] = {{-0.19f, 0.56f, 0.10f}, {0.19f, 0.56f, 0.10f}};
constexpr Vec3 elbow[2] = {{-0.27f, 0.40f, 0.30f}, {0.27f, 0.40f, 0.30f}};
constexpr Vec3 hand[2] = {{-0.28f, 0.36f, 0.52f}, {0.28f, 0.36f, 0.52f}};
}  // namespace pose

// The leading space is part of the bone name: " L " plus "Calf" gives " L Calf". The rag-doll's
// parts are named without it.
constexpr const char* kSide[2] = {" L ", " R "};

// The +z axis runs from `a` to `b`. The two points must differ, or there is no direction to look
// in.
Quat along(const Vec3& a, const Vec3& b) { return Quat::lookRotation(b - a); }
// A frame whose +y runs along `dir` (the spine and the neck).
Quat alongY(const Vec3& dir) { return Quat::lookRotation(cross(Vec3{1, 0, 0}, dir), dir); }

Quat thighFrame(int side) { return along(pose::hip[side], pose::knee[side]); }
// At rest the calf hangs from the knee along its +y, half a turn about the
// thigh's axis; turning it to (0, 0, 100) swings the foot out sideways.
constexpr float kCalfRestRoll = 180;
// Half a turn about +z flips the thigh's up axis, so +y points down the calf. With the right knee
// at (0.16, 0.14, 0.40) the ankle lands near (0.17, -0.28, 0.46).
Quat calfFrame(int side) { return thighFrame(side) * Quat::euler(0, 0, kCalfRestRoll); }
Vec3 ankle(int side) { return pose::knee[side] + calfFrame(side) * Vec3{0, pose::calfLength, 0}; }

// A capsule between two points of rider space.
Mesh segment(const Vec3& a, const Vec3& b, float radius) {
    const float len = (b - a).length();
    Mesh out;
    // The turn of 90 about x lays the upright capsule along +z before along() aims it. The extra
    // radius makes neighbouring segments overlap at the joint: a thigh 0.41 long with radius 0.08
    // asks for 0.49.
    out.append(makeCapsule(radius, len + radius, 8), (a + b) * 0.5f, along(a, b) * Quat::euler(90, 0, 0));
    return out;
}

Mesh boot(int side) {
    Mesh out;
    const Vec3 heel = ankle(side);
    const Vec3 down = calfFrame(side) * Vec3{0, 1, 0};
    // The box takes the thigh's frame, not the calf's, so the sole lies roughly level. Its centre
    // is 0.07 ahead of the ankle, so the 0.26 long boot reaches about 0.20 forward and 0.06 back.
    out.append(makeBox({0.11f, 0.09f, 0.26f}, 0.02f), heel + down * 0.02f + Vec3{0, 0, 0.07f}, thighFrame(side));
    return out;
}

// Shell, visor and stripe are appended in the order of the materials given to dress(). The visor's
// front is at 0.125 + 0.025 = 0.15, just outside the radius of 0.145, so it shows through the
// shell.
Mesh helmetMesh() {
    Mesh out;
    out.append(makeSphere(pose::headRadius, 6, 10), pose::headCentre);
    out.append(makeBox({0.19f, 0.085f, 0.05f}, 0.015f), pose::headCentre + Vec3{0, 0.01f, 0.125f});
    out.append(makeBox({0.04f, 0.02f, 0.30f}), pose::headCentre + Vec3{0, pose::headRadius - 0.005f, -0.01f});
    return out;
}

// Moves a mesh made in rider space into `o`'s frame (the figure is built at
// the origin, so rider space is world space while it is built).
Mesh inFrameOf(const Object& o, const Mesh& riderSpace) {
    // Undoes the pose of `o`: a point p becomes inv * p - inv * position. The submeshes are
    // carried over one by one and in order, which keeps each matched with its material. Scale is
    // not taken into account.
    Mesh m;
    const Quat inv = o.rotation().inverse();
    for (const Submesh& s : riderSpace.submeshes) {
        Mesh part;
        part.vertices.assign(riderSpace.vertices.begin() + static_cast<long>(s.first),
                             riderSpace.vertices.begin() + static_cast<long>(s.first + s.count));
        part.submeshes.push_back({0, s.count});
        m.append(part, -(inv * o.position()), inv);
    }
    return m;
}

// Dresses `o` in the rider-space mesh `look()` makes, from the asset cache:
// the key is the look's name and side and where `o` stands.
template <class F>
void dress(Object& o, std::string_view piece, int side, F&& riderSpace, std::vector<MaterialPtr> mats) {
    // Place `o` before calling this, as its pose is both key and target frame. Radius and shape
    // are not in the key, so a different mesh at the same pose needs another piece name.
    const AssetKey key = AssetKey("rider").add(piece).add(side).add(o.position()).add(o.rotation());
    o.add<MeshRenderer>(kit::cachedMesh(o.scene(), key, [&] { return inFrameOf(o, riderSpace()); }), std::move(mats));
}

// Sets the world pose after parenting, so rider-space points can be used directly at any depth of
// the tree. This holds only while the figure still stands at the origin.
Object& bone(Scene& scene, Object& parent, const std::string& name, const Vec3& pos, const Quat& rot) {
    Object& b = scene.create(name, &parent);
    b.setPosition(pos);
    b.setRotation(rot);
    return b;
}

void buildLeg(Scene& scene, Object& pelvis, int side, const Look& look) {
    const std::string s = kSide[side];
    Object& thigh = bone(scene, pelvis, s + "Thigh", pose::hip[side], thighFrame(side));
    dress(thigh, "thigh", side, [&] { return segment(pose::hip[side], pose::knee[side], 0.08f); }, {look.jeans});
    Object& calf = scene.create(s + "Calf", &thigh);
    calf.setPosition(pose::knee[side]);
    // Set as a local angle, not through bone(), so the calf rests at exactly (0, 0, 180) relative
    // to the thigh, the value its sideways swing starts from.
    calf.setLocalEuler({0, 0, kCalfRestRoll});
    dress(calf, "calf", side, [&] { return segment(pose::knee[side], ankle(side), 0.062f); }, {look.jeans});
    Object& foot = scene.create(s + "Foot", &calf);
    // The calf's +y runs down to the foot, so this is the same point that ankle() works out in
    // rider space.
    foot.setLocalPosition({0, pose::calfLength, 0});
    dress(foot, "boot", side, [&] { return boot(side); }, {look.boots});
}

void buildArm(Scene& scene, Object& spine, int side, const Look& look) {
    const std::string s = kSide[side];
    Object& upper = bone(scene, spine, s + "UpperArm", pose::shoulder[side], along(pose::shoulder[side], pose::elbow[side]));
    dress(upper, "upperarm", side, [&] { return segment(pose::shoulder[side], pose::elbow[side], 0.055f); }, {look.jacket});
    Object& fore = bone(scene, upper, s + "Forearm", pose::elbow[side], along(pose::elbow[side], pose::hand[side]));
    dress(fore, "forearm", side, [&] { return segment(pose::elbow[side], pose::hand[side], 0.048f); }, {look.jacket});
    Object& hand = bone(scene, fore, s + "Hand", pose::hand[side], fore.rotation());
    dress(hand, "glove", side, [&] {
        Mesh glove;
        glove.append(makeSphere(0.05f, 4, 8), pose::hand[side]);
        return glove;
    }, {look.gloves});
}

// The spine comes first and the bar across the hips second, to match the materials jacket and
// jeans.
Mesh torsoMesh() {
    Mesh out;
    out.append(segment(pose::spineBase, pose::neck, 0.16f));
    out.append(segment(pose::hip[0], pose::hip[1], 0.11f));
    return out;
}

// ---- the rag-doll ----------------------------------------------------------

struct RagdollPart {
    Object* obj = nullptr;
    RigidBody* body = nullptr;
};

// A capsule body of the rag-doll dressed in the rider-space mesh `look()`
// makes (named by the part's name).
template <class F>
RagdollPart ragdollCapsule(Scene& scene, Object& root, const std::string& name, const Vec3& a, const Vec3& b,
                           float radius, float mass, F&& look, std::vector<MaterialPtr> mats) {
    // The part's origin is at `a` and its +z points to `b`; the collider and the joints rely on
    // that.
    Object& o = scene.create(name, &root);
    o.setPosition(a);
    o.setRotation(along(a, b));
    const float len = (b - a).length();
    // Direction 2 is the z axis. A capsule cannot be shorter than its two round ends, hence the
    // lower bound: the pelvis is 0.20 from hip to hip but gets 2 * 0.11 = 0.22.
    o.add<CapsuleCollider>(radius, std::max(len, 2 * radius), 2, Vec3{0, 0, len * 0.5f});
    // The side is 0 for left and right alike, because the name already tells them apart ("L
    // Thigh", "R Thigh").
    dress(o, name, 0, look, std::move(mats));
    RigidBody& body = o.add<RigidBody>();
    body.setMass(mass);
    body.setDrag(0.05f);
    body.setAngularDrag(0.3f);
    return {&o, &body};
}

void cone(RagdollPart& child, RagdollPart& parent, const Vec3& joint, float swing, float twist) {
    // The joint point comes in rider space and is stored in the child's own space. The cone opens
    // around the child's +z, which for a capsule part is the line of the limb.
    child.obj->add<ConeJoint>(parent.body, child.obj->inverseTransformPoint(joint), Vec3{0, 0, 1})
        .setLimits(swing, twist);
}

void hinge(RagdollPart& child, RagdollPart& parent, const Vec3& joint, float minDeg, float maxDeg) {
    // Bends about the child's own x axis, across the limb, so an elbow or knee moves in one plane
    // only.
    child.obj->add<HingeJoint>(parent.body, child.obj->inverseTransformPoint(joint), Vec3{1, 0, 0})
        .setLimits(minDeg, maxDeg);
}

// Parts are made from the pelvis outwards, because a joint needs its parent's body to exist. The
// masses add up to 59: 30 for pelvis, chest and head, and 14.5 for the limbs of each side.
Object& buildRagdoll(Scene& scene) {
    const Look look;
    Object& root = scene.create(kRiderRagdollTemplate);
    // The chest's collider starts above the hips so that it clears the thighs.
    const Vec3 chestLow = pose::spineBase + (pose::neck - pose::spineBase) * 0.35f;
    RagdollPart pelvis = ragdollCapsule(scene, root, "Pelvis", pose::hip[0], pose::hip[1], 0.11f, 10,
                                        [] { return segment(pose::hip[0], pose::hip[1], 0.11f); }, {look.jeans});
    RagdollPart chest = ragdollCapsule(scene, root, "Chest", chestLow, pose::neck, 0.13f, 15,
                                       [] { return segment(pose::spineBase, pose::neck, 0.16f); }, {look.jacket});
    // The joint stays at the base of the spine, about 0.18 below the chest's origin, since the
    // chest's body starts 35% of the way up to the neck.
    cone(chest, pelvis, pose::spineBase, 30, 20);

    // A sphere, so it is put together here and not by ragdollCapsule. It is left unrotated, so its
    // cone opens around rider-space forward, not along the neck.
    Object& headObj = scene.create("Head", &root);
    headObj.setPosition(pose::headCentre);
    headObj.add<SphereCollider>(pose::headRadius);
    dress(headObj, "helmet", 0, helmetMesh, {look.helmet, look.visor, look.stripe});
    RagdollPart head{&headObj, &headObj.add<RigidBody>()};
    head.body->setMass(5);
    head.body->setAngularDrag(0.3f);
    cone(head, chest, pose::neck, 40, 30);

    for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "L " : "R ";
        RagdollPart upper = ragdollCapsule(scene, root, s + "UpperArm", pose::shoulder[side], pose::elbow[side], 0.05f,
                                           2, [&] { return segment(pose::shoulder[side], pose::elbow[side], 0.055f); },
                                           {look.jacket});
        cone(upper, chest, pose::shoulder[side], 80, 45);
        // The hand has no body of its own: the glove is a second piece of the forearm's mesh. The
        // boot is joined to the calf in the same way below.
        auto foreLook = [&] {
            Mesh m = segment(pose::elbow[side], pose::hand[side], 0.048f);
            m.append(makeSphere(0.05f, 4, 8), pose::hand[side]);
            return m;
        };
        RagdollPart fore = ragdollCapsule(scene, root, s + "Forearm", pose::elbow[side], pose::hand[side], 0.045f,
                                          1.5f, foreLook, {look.jacket, look.gloves});
        hinge(fore, upper, pose::elbow[side], -20, 110);
        RagdollPart thigh = ragdollCapsule(scene, root, s + "Thigh", pose::hip[side], pose::knee[side], 0.08f, 7,
                                           [&] { return segment(pose::hip[side], pose::knee[side], 0.08f); }, {look.jeans});
        cone(thigh, pelvis, pose::hip[side], 70, 20);
        auto calfLook = [&] {
            Mesh m = segment(pose::knee[side], ankle(side), 0.062f);
            m.append(boot(side));
            return m;
        };
        RagdollPart calf = ragdollCapsule(scene, root, s + "Calf", pose::knee[side], ankle(side), 0.06f, 4,
                                          calfLook, {look.jeans, look.boots});
        hinge(calf, thigh, pose::knee[side], -110, 20);
    }
    return root;
}

}  // namespace

Object& buildRider(Scene& scene, Object& parent) {
    const Look look;
    // Built at the origin, then seated on the parent.
    Object& player = scene.create(names::kRider);
    Object& bip = scene.create("Bip01", &player);
    Object& pelvis = bone(scene, bip, " Pelvis", pose::pelvis, {});
    Object& spine = bone(scene, pelvis, " Spine", pose::spineBase, alongY(pose::neck - pose::spineBase));
    // The torso's mesh sits on a child of the spine, not on the spine itself, so switching it off
    // leaves the arms and neck, which hang from the spine, alone.
    Object& skin = scene.create(names::kRiderSkin, &spine);
    dress(skin, "torso", 0, torsoMesh, {look.jacket, look.jeans});
    Object& neck = bone(scene, spine, " Neck", pose::neck, alongY(pose::headCentre - pose::neck));
    // Halfway between the neck and the centre of the head, at (0, 0.70, 0.145).
    Object& head = bone(scene, neck, " Head", pose::neck + (pose::headCentre - pose::neck) * 0.5f, neck.rotation());
    Object& helmet = scene.create(names::kRiderHelmet, &head);
    dress(helmet, "helmet", 0, helmetMesh, {look.helmet, look.visor, look.stripe});
    for (int side = 0; side < 2; ++side) {
        buildLeg(scene, pelvis, side, look);
        buildArm(scene, spine, side, look);
    }
    player.add<AudioSource>("lowcrash");
    player.add<BikeAnimation>();
    // False keeps the local pose, so the figure's origin moves onto the parent's. This has to come
    // after the bones, which were placed by world position.
    player.setParent(&parent, false);
    return player;
}

void registerRiderTemplates(Runtime& rt) {
    rt.registerTemplate(kRiderRagdollTemplate, [](Scene& s) -> Object& { return buildRagdoll(s); });
}

}  // namespace fd
