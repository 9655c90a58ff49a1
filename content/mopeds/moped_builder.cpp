/*
 * Assembles a moped's scene tree from its model number: a root on the road with the rigid body and
 * BikeControl, and a main node at axle height that carries chassis, wheels, steering, mounts,
 * effects and rider. The helpers create nodes while buildMoped collects pointers to them in a
 * local BikeDefinition and BikeParticles. Those go to BikeControl and addBikeViews at the end, so
 * the nodes they name must exist by then. Upgrade stages are built up front as siblings, with at
 * most the first one active. Registration compares the catalogue with the style table before it
 * offers any model.
 */
#include <cstdlib>
#include <iostream>
#include <string>

#include "content/catalogue.hpp"
#include "content/mopeds/moped_body.hpp"
#include "content/mopeds/moped_parts.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/rider.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_figures.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using moped::cachedPart;
using moped::Materials;


// Five variants made by `make`; variant 0 shown, the others hidden.
template <class MakeVariant>
void variants(const char* prefix, MakeVariant make) {
    // make gets the index and the finished name, such as "turbostage3", and must return the node
    // it created, because the active flag is set through that reference.
    for (int i = 0; i < 5; ++i) {
        Object& v = make(i, std::string(prefix) + std::to_string(i));
        v.setActive(i == 0);
    }
}

// The wheel: its holder of tyres and rims by stage, then the older rims.
Object& buildWheel(Scene& s, Object& axle, const MopedStyle& st, const Materials& m, bool rear) {
    Object& wheel = kit::node(s, axle, rear ? names::kWheelBack : names::kWheelFront);
    Object& set = kit::node(s, wheel, rear ? "takarengas" : names::kFrontTyre);
    // Puts the wheel's disc at x = 0.06 in front and -0.06 at the rear. The same value goes to
    // cachedPart as its number, because the mesh depends on it.
    const float side = rear ? -1.0f : 1.0f;
    kit::part(s, set, "hub", cachedPart(s, "hub", st, 0, [&] { return moped::hub(st); }), {m.chrome});
    kit::part(s, set, "disc", cachedPart(s, "brakedisc", st, side, [&] { return moped::brakeDisc(st, side); }), {m.chrome});
    if (rear) kit::part(s, set, "sprocket", cachedPart(s, "sprocket", st, 0, [&] { return moped::sprocket(st); }), {m.dark});
    const char* rimLabel = rear ? names::kRearRimTag : names::kRimTag;
    const kit::MatPtr& rimMat = rear ? m.rim : m.rim2;
    // Stage rims and the older menu's rims both come from here, so "vanne3" has the shape of
    // "rim2", only in chrome. The front wheel has no "vanne1".
    auto rim = [&](int i) { return cachedPart(s, "rim", st, static_cast<float>(i), [&] { return moped::rim(st, i); }); };
    for (int i = 0; i < 5; ++i) {
        auto tyre = cachedPart(s, "tyre", st, static_cast<float>(i), [&] { return moped::tyre(st, i); });
        kit::part(s, set, "tyre" + std::to_string(i), tyre, {m.tyre}).setActive(i == 0);
    }
    for (int i = 0; i < 5; ++i) {
        Object& r = kit::part(s, set, "rim" + std::to_string(i), rim(i), {rimMat});
        r.addLabel(rimLabel);
        r.setActive(i == 0);
    }
    // The older parts menu's rims: chrome variants over the wheel.
    for (int v = rear ? 1 : 2; v <= 5; ++v)
        kit::part(s, wheel, "vanne" + std::to_string(v), rim(v - 1), {m.chrome}).setActive(false);
    // st.tyre is the radius of the tyre's tube, not its width. The widest tyre is the stage 4
    // slick at 1.8 * 1.7 = 3.06 times st.tyre, so 3.2 covers every stage. The box starts disabled.
    const float width = st.tyre * 3.2f;
    wheel.add<BoxCollider>(Vec3{width, st.radius * 2, st.radius * 2}).setEnabled(false);
    return wheel;
}

void buildChassis(Scene& s, Object& main, const MopedStyle& st, const Materials& m) {
    Object& parent = kit::node(s, main, names::kChassisMount);
    Object& set = kit::node(s, parent, "chassisvariants");
    // Z of the rear axle for each chassis variant, where 0 is the standard place and negative is
    // further back. It shapes the swingarm and places the axle mark; the frame mesh is shared by
    // all three.
    static constexpr float kBack[3] = {0.0f, -0.07f, -0.16f};
    const kit::MeshPtr frame = cachedPart(s, "frame", st, 0, [&] { return moped::frame(st); });
    for (int i = 0; i < 3; ++i) {
        Object& v = kit::node(s, set, "chassis" + std::to_string(i));
        kit::part(s, v, "frame", frame, {m.chassis}).addLabel(names::kChassisTag);
        auto arm = cachedPart(s, "swingarm", st, kBack[i], [&] { return moped::swingarm(st, kBack[i]); });
        kit::part(s, v, "swingarm", arm, {m.chassis}).addLabel(names::kChassisTag);
        // The mark must stay at the end of the swingarm, so both take kBack[i]. AxleBack itself is
        // left at z = 0 by buildMoped.
        kit::node(s, v, names::kRearAxleMark, {0, 0, kBack[i]});
        v.setActive(i == 0);
    }
    // Brake calipers of the older parts menu, stages 2 to 5.
    for (int v = 2; v <= 5; ++v) {
        // The calipers grow from 0.08 high at stage 2 to 0.11 at stage 5. They sit by the front
        // axle at 0.45 of the wheel radius, just inside the edge of the disc at 0.5.
        kit::part(s, parent, "brake" + std::to_string(v), kit::box(s, {0.04f, 0.06f + 0.01f * v, 0.09f}, 0.01f), {m.accent},
                  {0.08f, st.radius * 0.45f, st.wheelbase + 0.02f})
            .setActive(false);
    }
}

void buildMounts(Scene& s, Object& main, const MopedStyle& st, const Materials& m) {
    Object& pipe = kit::node(s, main, names::kExhaustMount);
    variants("pipe", [&](int i, std::string name) -> Object& {
        // Stage 0 gives the model's own pipe and stages 1 to 4 the other kinds. The kind follows
        // from the style and i, so i is enough as the cache number.
        auto mesh = cachedPart(s, "exhaust", st, static_cast<float>(i),
                               [&] { return moped::exhaust(st, moped::exhaustKindOf(st, i), i); });
        return kit::part(s, pipe, std::move(name), mesh, {i == 0 ? m.chrome : m.dark});
    });
    Object& turbo = kit::node(s, main, names::kTurboMount);
    variants("turbostage", [&](int i, std::string name) -> Object& {
        // Stage 0 means no turbo, yet it still needs a node: variants sets its active flag, and
        // the numbering stays in step with the stages. The nitro mount does the same.
        if (i == 0) return kit::node(s, turbo, std::move(name));
        auto mesh = cachedPart(s, "turbo", st, static_cast<float>(i), [&] { return moped::turboSnail(st, i); });
        return kit::part(s, turbo, std::move(name), mesh, {m.chrome});
    });
    Object& nitro = kit::node(s, main, names::kNitroMount);
    variants("nitro", [&](int i, std::string name) -> Object& {
        if (i == 0) return kit::node(s, nitro, std::move(name));
        auto mesh = cachedPart(s, "nitro", st, static_cast<float>(i), [&] { return moped::nitroBottles(st, i); });
        // The materials follow the order in which nitroBottles appends its meshes: bottles first,
        // then valves.
        return kit::part(s, nitro, std::move(name), mesh, {m.nitro, m.chrome});
    });
    Object& shocks = kit::node(s, main, "iskarinpaikka");
    static const Color kSpring[5] = {{0.9f, 0.75f, 0.1f, 1}, {0.9f, 0.15f, 0.1f, 1}, {0.15f, 0.4f, 0.95f, 1},
                                     {0.85f, 0.65f, 0.2f, 1}, {0.2f, 0.85f, 0.3f, 1}};
    variants("shock", [&](int i, std::string name) -> Object& {
        // The spring colour changes with the stage, so this material is made here and not taken
        // from m. It comes first in the list because shock appends the spring before the rod.
        auto spring = Material::make("spring", kSpring[i]);
        auto mesh = cachedPart(s, "shock", st, static_cast<float>(i), [&] { return moped::shock(st, i); });
        return kit::part(s, shocks, std::move(name), mesh, {spring, m.chrome});
    });
}

// Exhaust smoke, the nitro glow and flame, and the three viewpoints:
// 0 beside the road, 1 the rider's eyes, 2 low behind the rear wheel.
void buildComponents(Scene& s, Object& main, const MopedStyle& st, const Materials& m, BikeDefinition& bike,
                     BikeParticles& particles) {
    Object& c = kit::node(s, main, names::kViewpointRig);
    Object& smoke = kit::node(s, c, "exhaustsmoke", {0.17f, 0.05f, -0.4f}, {-90, 0, 0});
    auto& puff = smoke.add<ParticleEmitter>(ParticlePreset::WheelDust, static_cast<uint64_t>(st.mopo));
    puff.rate = 25;
    auto glowMesh = kit::cachedMesh(s, AssetKey("nitroglow"), [] { return makeSphere(0.08f, 4, 6); });
    Object& glow = kit::part(s, c, "nitroglow", glowMesh, {m.lamp}, {0.17f, 0.05f, -0.45f});
    glow.setActive(false);
    Object& flame = kit::node(s, c, "nitroflame", {0.17f, 0.05f, -0.45f}, {-90, 0, 0});
    auto& fire = flame.add<ParticleEmitter>(ParticlePreset::NitroFlame, static_cast<uint64_t>(st.mopo) + 100);
    const Vec3 seat = moped::seatPoint(st);
    Object& v0 = kit::node(s, c, "view0", {2.6f, 0.8f, st.wheelbase * 0.5f}, {0, -90, 0});
    // Follows the model's seat: a scooter's seat is 0.74 above the ground, which puts the eyes at
    // 1.46.
    Object& v1 = kit::node(s, c, "view1", {0, seat.y + 0.72f, seat.z + 0.12f});
    Object& v2 = kit::node(s, c, "view2", {-0.8f, 0.2f, -0.76f});
    // The position in this list is the view number, so the order must stay 0, 1, 2.
    bike.setting.cameraSwitchView = {&v0, &v1, &v2};
    particles.shiftParticle1 = &puff;
    particles.shiftParticle2 = &fire;
}

BikeSounds buildSounds(Scene& s, Object& root) {
    Object& sounds = kit::node(s, root, "Sounds");
    // Hangs one node per sound under "Sounds" and returns the source added to it.
    auto source = [&](const char* name, const char* clip, bool loop, float volume) -> AudioSource* {
        Object& o = kit::node(s, sounds, name);
        return &o.add<AudioSource>(clip, loop, volume);
    };
    BikeSounds b;
    b.IdleEngine = source("IdleEngine", "engine_idle", true, 0);
    b.LowEngine = source("LowEngine", "engine_low", true, 0);
    b.HighEngine = source("HighEngine", "engine_high", true, 0);
    b.nitro = source("NitroSound", "nitro", true, 0.8f);
    b.switchGear = source("SwitchGear", "switchgear", false, 0.7f);
    b.lowCrash = source(names::kLowCrashSound, "lowcrash", false, 0);
    // The engine loops start at once but at volume 0, so they are already running when their
    // volume is raised. The crash sound also has volume 0, but it neither loops nor starts by
    // itself.
    for (AudioSource* a : {b.IdleEngine, b.LowEngine, b.HighEngine}) a->playOnStart = true;
    return b;
}

// The count includes the negative first entry: 5 gives -10 and four falling ratios. Any count
// other than 4, 5 or 7 gets the six-entry list.
std::vector<float> gearRatios(int count) {
    switch (count) {
        case 4: return {-10, 9, 6, 4};
        case 5: return {-10, 9, 6, 4.5f, 3};
        case 7: return {-10, 9, 6.5f, 5, 4, 3.2f, 2.6f};
        default: return {-10, 9, 6, 4.5f, 3, 2.5f};
    }
}

// Fills only what follows from the style and needs no scene, so mopedBikeDefinition can share it.
// The node pointers are added by buildMoped.
void configureBike(BikeDefinition& bike, const MopedStyle& st) {
    BikeSetting& b = bike.setting;
    b.gears = gearRatios(st.gears);
    b.maxWheelie = st.maxWheelie;
    // The template's root sits on the road between the tyres' contacts, so
    // the usual 0.6 m under it put the centre of mass deep under the road,
    // where the drive's forces at the contacts pitched the body up and down
    // until it took off above about 250 km/h. 0.3 m under the road keeps the
    // body steady in roll and in pitch up to about 370 km/h; at the road
    // itself a spinning rear tyre swings the moped round.
    b.shiftCentre = {0, -0.3f, 0};
    bike.wheelieBase = st.wheelieBase;
    bike.wheels.setting.Radius = st.radius;
    // Road, grass verge and the default street surface.
    HitGround road;
    road.tag = names::kGroundTag;
    road.brakeSound = "skid";
    road.brakeColor = {0.85f, 0.85f, 0.85f, 0.8f};
    // Copied after the road's sound and colour are set, so the street differs from it in the tag
    // alone. Grass starts from the defaults instead.
    HitGround street = road;
    street.tag = "street";
    HitGround grass;
    grass.tag = names::kGrassTag;
    grass.grounded = true;
    grass.brakeSound = "gravel";
    grass.groundSound = "gravel";
    grass.brakeColor = {0.55f, 0.5f, 0.35f, 0.8f};
    b.hitGround = {street, road, grass};
}

}  // namespace

// Gives the definition without building a moped, so its node pointers keep their defaults. For an
// unknown number it returns false and leaves out untouched; otherwise old contents of out are
// cleared first.
bool mopedBikeDefinition(int n, BikeDefinition& out) {
    const MopedStyle* st = mopedStyle(n);
    if (!st) return false;
    out = BikeDefinition{};
    configureBike(out, *st);
    return true;
}

// Returns null when the style or the catalogue entry is missing. Both are looked up before the
// root is created, so a failed call adds nothing to the scene.
Object* buildMoped(Scene& s, int n) {
    const MopedStyle* found = mopedStyle(n);
    const CatalogueEntry* entry = catalogueEntry(n);
    if (!found || !entry) return nullptr;
    const MopedStyle& st = *found;
    const Materials m(st);
    const float R = st.radius, F = st.wheelbase;

    Object& root = s.create(names::mopedTemplate(n));
    root.add<RigidBody>().setMass(st.mass);
    auto& bikeControl = root.add<BikeControl>();
    root.add<MopedFigures>(*entry);
    BikeDefinition bike;
    BikeParticles particles;
    configureBike(bike, st);

    // Lifts main by the wheel radius so that the tyres touch the road at y = 0, and centres the
    // wheelbase on the root. With a wheelbase of 1.3 the axles lie at z = -0.65 and 0.65.
    Object& main = kit::node(s, root, names::kMopedBody, {0, R, -F * 0.5f});
    buildChassis(s, main, st, m);
    Object& bodywork = kit::node(s, main, "bodywork");
    moped::buildBodywork(s, bodywork, st, m);
    // The origin of Steer is the front axle, which is why AxleFront below needs no offset.
    // Whatever hangs from it turns with the handlebar.
    Object& steer = kit::node(s, main, "Steer", {0, 0, F});
    moped::buildSteerParts(s, steer, st, m);
    Object& axleFront = kit::node(s, steer, "AxleFront");
    Object& wheelFront = buildWheel(s, axleFront, st, m, false);
    Object& axleBack = kit::node(s, main, "AxleBack");
    Object& wheelBack = buildWheel(s, axleBack, st, m, true);
    buildMounts(s, main, st, m);
    buildComponents(s, main, st, m, bike, particles);

    // The height is 0.25 above the road for any wheel radius. The leg drops 0.24 from there and
    // ends 0.01 above the road.
    Object& stand = kit::node(s, main, names::kKickstand, {-0.12f, -R + 0.25f, 0.3f * F});
    // The leg does not depend on the style, so a plain key serves and all models can share it.
    auto kickstand = kit::cachedMesh(s, AssetKey("kickstand"), [] { return moped::tube({}, {-0.12f, -0.24f, -0.05f}, 0.015f); });
    kit::part(s, stand, "kickstand", kickstand, {m.dark});
    // These two discs hang from main and do not turn with the wheels. Their sides are the reverse
    // of the wheels' own discs: -1 in front, 1 at the rear.
    auto disc = [&](float side) { return cachedPart(s, "brakedisc", st, side, [&] { return moped::brakeDisc(st, side); }); };
    kit::part(s, main, names::kFrontDisc, disc(-1), {m.chrome}, {0, 0, F});
    kit::part(s, main, names::kRearDisc, disc(1), {m.chrome});

    Object& rider = buildRider(s, main);
    rider.setLocalPosition(moped::seatPoint(st));
    bike.setting.bikerMan = &rider;
    bike.setting.MainBody = &main;
    bike.setting.bikeSteer = &steer;
    // The order is front wheel, rear wheel, front axle, rear axle.
    bike.wheels.wheels = {&wheelFront, &wheelBack, &axleFront, &axleBack};

    Object& collider = kit::node(s, root, names::kBodyCollider);
    // This box hangs from the root, so its height counts from the road. It is 0.5 high around R +
    // 0.32, which leaves its underside 0.07 above the axles.
    collider.add<BoxCollider>(Vec3{0.38f, 0.5f, F * 0.85f}, Vec3{0, R + 0.32f, 0});
    const BikeSounds sounds = buildSounds(s, root);
    // bike must be complete here, with the views, rider, body, steering and wheels all set above.
    bikeControl.configure(bike);
    addBikeViews(root, sounds, particles);
    return &root;
}

void registerMopedTemplates(Runtime& rt) {
    const Catalogue& cat = gameCatalogue();
    // A mismatch ends the program with status 2 before any template is registered.
    if (static_cast<int>(cat.size()) != mopedStyleCount()) {
        std::cerr << "moped: " << FD_DATA_DIR << "/catalogue.json: field \"mopeds\": " << cat.size()
                  << " entries, but the game has " << mopedStyleCount() << " moped models\n";
        std::exit(2);
    }
    // Model numbers start at 1. The lambda takes n by value because the loop variable does not
    // outlive the loop, and it dereferences the result, so each n needs a style and a catalogue
    // entry.
    for (int n = 1; n <= mopedStyleCount(); ++n)
        rt.registerTemplate(names::mopedTemplate(n), [n](Scene& s) -> Object& { return *buildMoped(s, n); });
}

}  // namespace fd
