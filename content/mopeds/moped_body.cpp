/*
 * Builds the bodywork and the steering parts of a moped from the numbers in its MopedStyle.
 * bodyParts collects panels, first those from common and then those of the style's kind, and turns
 * them into meshes with a role per material slot. buildBodywork keeps that result in the asset
 * cache and swaps the roles for the materials of the moped at hand, so the geometry can be shared
 * while the colours differ. buildSteerParts works apart from this: it hangs fork, bars, lamp and
 * front fender on the steer object, measured from that object's own origin.
 */
#include "content/mopeds/moped_body.hpp"

#include <string>
#include <vector>

#include "content/mopeds/moped_parts.hpp"

namespace fd::moped {
namespace {

enum class Role { Body, Accent, Chassis, Seat, Chrome, Dark, Lamp, Tail, Glass };

// One piece as the kind functions describe it, before grouping. The mesh is already moved to its
// place on the bike, so the finished part needs no position of its own.
struct Panel {
    std::string name;
    Mesh mesh;
    Role role;
    std::string group;  // panels of one group become one mesh with a material slot each
};

// The switch has no default, so a compiler can warn when a new Role is left out. The return after
// it is reached just for a value outside the enum.
kit::MatPtr materialOf(const Materials& m, Role r) {
    switch (r) {
        case Role::Body: return m.body;
        case Role::Accent: return m.accent;
        case Role::Chassis: return m.chassis;
        case Role::Seat: return m.seat;
        case Role::Chrome: return m.chrome;
        case Role::Dark: return m.dark;
        case Role::Lamp: return m.lamp;
        case Role::Tail: return m.tail;
        case Role::Glass: return m.glass;
    }
    return m.body;
}

Mesh box(const Vec3& size, const Vec3& at, const Vec3& euler = {}, float bevel = 0.015f) {
    Mesh m;
    m.append(makeBox(size, bevel), at, Quat::euler(euler));
    return m;
}

// A quarter turn about x lays the capsule along z, and pitch is added to that turn: a pitch of -6
// makes it 84 degrees, which tilts a tank slightly.
Mesh capsuleAlongZ(float r, float len, const Vec3& at, float pitch = 0) {
    Mesh m;
    m.append(makeCapsule(r, len, 8), at, Quat::euler(90 + pitch, 0, 0));
    return m;
}

// The measures the panels are placed by: F is the wheelbase, R the wheel radius, and seat and head
// are points in the bodywork's space. Forward is +z. Heights written as -R + h count up from one
// wheel radius below the origin, which is ground level when the origin is at axle height.
struct Frame {
    float F, R;
    Vec3 seat, head;
};

void common(std::vector<Panel>& p, const MopedStyle& st, const Frame& f) {
    // The seat reaches further back than forward, since its middle lies 0.28 of its length behind
    // the seat point. With a wheelbase of 1.2 a seat that is not a trail bike's is 0.552 long, and
    // tailZ falls 0.78 * 0.552 = 0.43 behind the seat point. Lamp and plate hang on tailZ, so they
    // follow a longer seat by themselves.
    const float seatLen = st.kind == MopedKind::Trail ? 0.62f * f.F : 0.46f * f.F;
    const Vec3 seatAt = f.seat + Vec3{0, 0.03f, -seatLen * 0.28f};
    p.push_back({"seat", box({0.26f, 0.09f, seatLen}, seatAt, {}, 0.03f), Role::Seat, ""});
    const float tailZ = seatAt.z - seatLen * 0.5f;
    p.push_back({"taillamp", box({0.11f, 0.05f, 0.03f}, {0, f.seat.y - 0.02f, tailZ - 0.04f}), Role::Tail, ""});
    p.push_back({"plate", box({0.16f, 0.1f, 0.01f}, {0, f.seat.y - 0.14f, tailZ - 0.08f}, {20, 0, 0}), Role::Accent, ""});
    if (st.kind != MopedKind::Scooter) {
        p.push_back({"rearfender", box({0.13f, 0.02f, 0.46f}, {0, f.R * 0.55f + 0.08f, -0.12f}, {-18, 0, 0}),
                     Role::Chrome, ""});
    }
    // The engine: a block with a finned head; the cruiser's V-twin has two.
    if (st.kind == MopedKind::Cruiser) {
        // The cylinders lean 30 degrees each way and stand 30 * 0.004 = 0.12 before and behind the
        // block's middle. They are appended with true to stay in the block's material slot,
        // because the panel has a single role.
        Mesh v;
        v.append(makeBox({0.24f, 0.2f, 0.3f}, 0.02f), {0, -f.R + 0.28f, 0.5f * f.F});
        for (float a : {-30.0f, 30.0f})
            v.append(makeCylinder(0.075f, 0.3f, 8), {0, -f.R + 0.48f, 0.5f * f.F + a * 0.004f}, Quat::euler(a, 0, 0),
                     true);
        p.push_back({"engine", std::move(v), Role::Chrome, ""});
    } else if (st.kind != MopedKind::Scooter) {
        // Three thin plates, 0.04 apart and wider than the block, make the fins. A scooter gets no
        // engine here, as scooter() adds a small one of its own.
        Mesh e = box({0.22f, 0.24f, 0.3f}, {0, -f.R + 0.3f, 0.5f * f.F}, {}, 0.03f);
        for (int i = 0; i < 3; ++i)
            e.append(makeBox({0.26f, 0.018f, 0.2f}), {0, -f.R + 0.44f + i * 0.04f, 0.55f * f.F}, {}, true);
        p.push_back({"engine", std::move(e), Role::Dark, ""});
    }
}

void scooter(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"floorboard", box({0.34f, 0.06f, 0.42f * f.F}, {0, -f.R + 0.22f, 0.45f * f.F}), Role::Dark, ""});
    p.push_back({"legshield", box({0.44f, 0.62f, 0.06f}, {0, 0.2f, 0.8f * f.F}, {-15, 0, 0}, 0.04f), Role::Body, ""});
    p.push_back({"rearbody", box({0.38f, 0.34f, 0.62f * f.F}, {0, 0.08f, 0.06f * f.F}, {}, 0.08f), Role::Body, ""});
    // At 0.39 wide against 0.38 the stripe stands 0.005 out of the body on each side; at equal
    // width the two faces would flicker against each other.
    p.push_back({"stripe", box({0.39f, 0.05f, 0.5f * f.F}, {0, 0.1f, 0.06f * f.F}, {}, 0.01f), Role::Accent, ""});
    p.push_back({"engine", box({0.16f, 0.18f, 0.3f}, {0.08f, -f.R + 0.24f, 0.1f * f.F}), Role::Dark, ""});
}

void classic(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"tank", capsuleAlongZ(0.12f, 0.5f, {0, f.seat.y + 0.1f, 0.62f * f.F}, -6), Role::Body, ""});
    p.push_back({"sidepanel", box({0.3f, 0.16f, 0.2f}, {0, f.seat.y - 0.14f, f.seat.z + 0.04f}), Role::Accent, ""});
    p.push_back({"toolbox", box({0.08f, 0.12f, 0.16f}, {-0.16f, f.seat.y - 0.2f, f.seat.z - 0.1f}), Role::Chrome, ""});
}

void sport(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"tank", box({0.3f, 0.18f, 0.36f * f.F}, {0, f.seat.y + 0.07f, 0.6f * f.F}, {-6, 0, 0}, 0.05f),
                 Role::Body, ""});
    p.push_back({"nose", box({0.34f, 0.28f, 0.16f}, {0, f.head.y - 0.06f, f.head.z + 0.16f}, {-20, 0, 0}, 0.05f),
                 Role::Body, ""});
    p.push_back({"screen", box({0.26f, 0.14f, 0.02f}, {0, f.head.y + 0.12f, f.head.z + 0.1f}, {-35, 0, 0}), Role::Glass, ""});
    p.push_back({"bellypan", box({0.3f, 0.1f, 0.36f * f.F}, {0, -f.R + 0.13f, 0.5f * f.F}, {}, 0.03f), Role::Body, ""});
    p.push_back({"tailcowl", box({0.24f, 0.14f, 0.4f}, f.seat + Vec3{0, 0.05f, -0.36f}, {-12, 0, 0}, 0.04f), Role::Body, ""});
    // Shares the tank's tilt of -6 degrees and is 0.005 wider, so it shows evenly along both
    // sides. Change the tilt of one and the other has to follow.
    p.push_back({"stripe", box({0.305f, 0.04f, 0.3f * f.F}, {0, f.seat.y + 0.09f, 0.6f * f.F}, {-6, 0, 0}), Role::Accent, ""});
}

void trail(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"tank", box({0.24f, 0.16f, 0.3f * f.F}, {0, f.seat.y + 0.02f, 0.64f * f.F}, {-8, 0, 0}, 0.05f),
                 Role::Body, ""});
    for (float side : {1.0f, -1.0f})
        p.push_back({side > 0 ? "plateright" : "plateleft",
                     box({0.02f, 0.18f, 0.26f}, {side * 0.15f, f.seat.y - 0.1f, f.seat.z - 0.12f}), Role::Accent, ""});
    p.push_back({"tailfender", box({0.12f, 0.02f, 0.42f}, f.seat + Vec3{0, 0.0f, -0.62f}, {-14, 0, 0}), Role::Body, ""});
    p.push_back({"radiator", box({0.26f, 0.2f, 0.05f}, {0, -f.R + 0.5f, 0.72f * f.F}), Role::Dark, ""});
}

void naked(std::vector<Panel>& p, const MopedStyle& st, const Frame& f) {
    // For this one mopo, tank and tail become a single object under the group's name. For the
    // others the group is empty and they stay two objects, named "tank" and "tail".
    const std::string g = st.mopo == 26 ? "bike8katteet" : "";
    p.push_back({"tank", box({0.38f, 0.24f, 0.42f * f.F}, {0, f.seat.y + 0.1f, 0.6f * f.F}, {-7, 0, 0}, 0.07f),
                 Role::Body, g});
    p.push_back({"tail", box({0.22f, 0.12f, 0.36f}, f.seat + Vec3{0, 0.06f, -0.36f}, {-14, 0, 0}, 0.04f), Role::Body, g});
    // Higher than the tank by 0.005 and set 0.005 further up, so its top lies 0.0075 above the
    // tank's while its underside stays inside.
    p.push_back({"tankstripe", box({0.1f, 0.245f, 0.4f * f.F}, {0, f.seat.y + 0.105f, 0.6f * f.F}, {-7, 0, 0}),
                 Role::Accent, ""});
    p.push_back({"radiator", box({0.3f, 0.22f, 0.04f}, {0, -f.R + 0.56f, 0.72f * f.F}), Role::Dark, ""});
}

void cruiser(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"tank", capsuleAlongZ(0.14f, 0.55f, {0, f.seat.y + 0.22f, 0.62f * f.F}, -8), Role::Body, ""});
    p.push_back({"rearfender", box({0.24f, 0.04f, 0.5f}, {0, f.R * 0.7f + 0.1f, -0.18f}, {-28, 0, 0}, 0.02f), Role::Body, ""});
    p.push_back({"rearfender2", box({0.24f, 0.04f, 0.4f}, {0, f.R + 0.1f, 0.14f}, {12, 0, 0}, 0.02f), Role::Body, ""});
    p.push_back({"tankstripe", capsuleAlongZ(0.142f, 0.2f, {0, f.seat.y + 0.22f, 0.62f * f.F}, -8), Role::Accent, ""});
    // Two uprights and a crossbar joined in one slot. The crossbar ends at the same points as the
    // uprights, so the three have to be moved together.
    Mesh bar = tube({0.12f, f.seat.y, f.seat.z - 0.3f}, {0.1f, f.seat.y + 0.5f, f.seat.z - 0.36f}, 0.015f);
    bar.append(tube({-0.12f, f.seat.y, f.seat.z - 0.3f}, {-0.1f, f.seat.y + 0.5f, f.seat.z - 0.36f}, 0.015f), {}, {}, true);
    bar.append(tube({-0.1f, f.seat.y + 0.5f, f.seat.z - 0.36f}, {0.1f, f.seat.y + 0.5f, f.seat.z - 0.36f}, 0.015f), {}, {}, true);
    p.push_back({"sissybar", std::move(bar), Role::Chrome, ""});
    for (float side : {1.0f, -1.0f})
        p.push_back({side > 0 ? "footboardright" : "footboardleft",
                     box({0.12f, 0.02f, 0.26f}, {side * 0.24f, -f.R + 0.2f, 0.55f * f.F}), Role::Dark, ""});
}

void supersport(std::vector<Panel>& p, const MopedStyle& st, const Frame& f) {
    // The group names decide which panels melt into one object. For 23, sides and front share a
    // name, so fairings, nose, cheeks and belly pan form one mesh with six slots, and the tail
    // pair another. For 29, sides, front and tank are three meshes with five, four and three
    // slots, and the tail stays ungrouped. For other mopos each name is empty and each panel is an
    // object of its own.
    const bool m23 = st.mopo == 23, m29 = st.mopo == 29;
    const std::string sides = m23 ? "10rkatteet" : (m29 ? "ksk ninj00" : "");
    const std::string front = m23 ? "10rkatteet" : (m29 ? "h2r etukate" : "");
    const std::string tank = m29 ? "h2r tankki" : "";
    const std::string tail = m23 ? "Mesh112" : "";
    const float side = 0.17f;
    p.push_back({"fairingleft", box({0.03f, 0.42f, 0.5f * f.F}, {-side, -f.R + 0.52f, 0.64f * f.F}, {}, 0.01f), Role::Body, sides});
    p.push_back({"fairingright", box({0.03f, 0.42f, 0.5f * f.F}, {side, -f.R + 0.52f, 0.64f * f.F}, {}, 0.01f), Role::Body, sides});
    p.push_back({"nose", box({0.34f, 0.3f, 0.22f}, {0, f.head.y - 0.1f, f.head.z + 0.08f}, {-25, 0, 0}, 0.06f), Role::Body, front});
    p.push_back({"cheekleft", box({0.03f, 0.2f, 0.2f}, {-0.15f, f.head.y - 0.2f, f.head.z - 0.02f}, {0, -8, 0}), Role::Body, front});
    p.push_back({"cheekright", box({0.03f, 0.2f, 0.2f}, {0.15f, f.head.y - 0.2f, f.head.z - 0.02f}, {0, 8, 0}), Role::Body, front});
    p.push_back({"bellypan", box({0.32f, 0.12f, 0.42f * f.F}, {0, -f.R + 0.16f, 0.52f * f.F}, {}, 0.03f), Role::Body, sides});
    if (m29) {
        p.push_back({"screenbase", box({0.3f, 0.04f, 0.08f}, {0, f.head.y + 0.06f, f.head.z + 0.04f}, {-30, 0, 0}), Role::Body, front});
        // The vents sit at the same x as the fairings but are 0.035 thick against 0.03, so they
        // stand out a little on both faces.
        for (float s : {-1.0f, 1.0f})
            p.push_back({s < 0 ? "ventleft" : "ventright", box({0.035f, 0.08f, 0.16f}, {s * side, -f.R + 0.6f, 0.7f * f.F}),
                         Role::Body, sides});
    }
    p.push_back({"tanktop", box({0.3f, 0.06f, 0.34f * f.F}, {0, f.seat.y + 0.16f, 0.58f * f.F}, {-8, 0, 0}, 0.02f), Role::Body, tank});
    p.push_back({"tankleft", box({0.04f, 0.18f, 0.32f * f.F}, {-0.15f, f.seat.y + 0.06f, 0.58f * f.F}, {-8, 0, 0}), Role::Body, tank});
    p.push_back({"tankright", box({0.04f, 0.18f, 0.32f * f.F}, {0.15f, f.seat.y + 0.06f, 0.58f * f.F}, {-8, 0, 0}), Role::Body, tank});
    p.push_back({"tail", box({0.22f, 0.16f, 0.46f}, f.seat + Vec3{0, 0.1f, -0.36f}, {-16, 0, 0}, 0.04f), Role::Body, tail});
    p.push_back({"tailstripe", box({0.225f, 0.04f, 0.4f}, f.seat + Vec3{0, 0.12f, -0.36f}, {-16, 0, 0}), Role::Accent, tail});
    p.push_back({"screen", box({0.26f, 0.16f, 0.02f}, {0, f.head.y + 0.12f, f.head.z + 0.02f}, {-40, 0, 0}), Role::Glass, ""});
}

void dragster(std::vector<Panel>& p, const Frame& f) {
    p.push_back({"tank", box({0.34f, 0.2f, 0.45f * f.F}, {0, f.seat.y + 0.1f, 0.6f * f.F}, {-5, 0, 0}, 0.06f), Role::Body, ""});
    p.push_back({"nose", box({0.32f, 0.24f, 0.2f}, {0, f.head.y - 0.06f, f.head.z + 0.1f}, {-22, 0, 0}, 0.05f), Role::Body, ""});
    p.push_back({"bellypan", box({0.34f, 0.1f, 0.5f * f.F}, {0, -f.R + 0.13f, 0.5f * f.F}, {}, 0.03f), Role::Body, ""});
    p.push_back({"tail", box({0.24f, 0.14f, 0.4f}, f.seat + Vec3{0, 0.06f, -0.34f}, {-10, 0, 0}, 0.04f), Role::Accent, ""});
    p.push_back({"screen", box({0.24f, 0.12f, 0.02f}, {0, f.head.y + 0.08f, f.head.z + 0.06f}, {-45, 0, 0}), Role::Glass, ""});
}

}  // namespace

// The two rims share a colour but are separate materials with names of their own. Lamp and tail
// light are made "Unlit", so that they keep their colour whatever the light in the scene.
Materials::Materials(const MopedStyle& st)
    : body(Material::make("body", st.body)),
      accent(Material::make("accent", st.accent)),
      chassis(Material::make("chassis", st.chassis)),
      rim(Material::make("rim1", st.rim)),
      rim2(Material::make("rim", st.rim)),
      seat(Material::make("seat", st.seat)),
      tyre(Material::make("tire", {0.07f, 0.07f, 0.08f, 1})),
      chrome(Material::make("chrome", {0.78f, 0.8f, 0.84f, 1})),
      dark(Material::make("engine", {0.22f, 0.23f, 0.25f, 1})),
      lamp(Material::make("lamp", {1.0f, 0.96f, 0.78f, 1}, "Unlit")),
      tail(Material::make("taillight", {0.95f, 0.1f, 0.08f, 1}, "Unlit")),
      nitro(Material::make("nitro", {0.15f, 0.35f, 0.95f, 1})),
      glass(Material::make("glass", {0.12f, 0.16f, 0.2f, 1})) {}

namespace {

// A part of the bodywork as it is made: its mesh with one role per material
// slot; painted panels carry the label "body".
struct BodyPart {
    std::string name;
    Mesh mesh;
    // Runs parallel to the mesh's material slots: roles[i] colours slot i, so the two must grow
    // together.
    std::vector<Role> roles;
    // Set for an ungrouped panel with the Body role. A group keeps false whatever its panels are,
    // since it may mix roles.
    bool painted = false;
};

// Ungrouped panels in order, then the groups in the order they first come
// up: one mesh each, with a material slot per panel.
std::vector<BodyPart> bodyParts(const MopedStyle& st) {
    // steerHead is measured from the steering's origin, one wheelbase ahead, so that distance is
    // added to bring the head into the bodywork's space.
    Frame f{st.wheelbase, st.radius, seatPoint(st), Vec3{0, 0, st.wheelbase} + steerHead(st)};
    std::vector<Panel> panels;
    common(panels, st, f);
    switch (st.kind) {
        case MopedKind::Scooter: scooter(panels, f); break;
        case MopedKind::Classic: classic(panels, f); break;
        case MopedKind::Sport: sport(panels, f); break;
        case MopedKind::Trail: trail(panels, f); break;
        case MopedKind::Naked: naked(panels, st, f); break;
        case MopedKind::Cruiser: cruiser(panels, f); break;
        case MopedKind::Supersport: supersport(panels, st, f); break;
        case MopedKind::Dragster: dragster(panels, f); break;
    }
    // Mopo 26 of the naked kind shows the order: seat, tail lamp, plate, rear fender, engine, tank
    // stripe and radiator come out as seven single parts, and "bike8katteet" follows with the
    // roles Body, Body for tank and tail.
    std::vector<BodyPart> parts, groups;
    for (Panel& p : panels) {
        if (p.group.empty()) {
            parts.push_back({p.name, std::move(p.mesh), {p.role}, p.role == Role::Body});
            continue;
        }
        // Searched afresh for each panel, because emplace_back may move the groups and leave an
        // older pointer dangling.
        BodyPart* g = nullptr;
        for (BodyPart& e : groups)
            if (e.name == p.group) g = &e;
        if (!g) g = &groups.emplace_back(BodyPart{p.group, {}, {}, false});
        // Appending without the last argument opens a new material slot, and the role pushed next
        // belongs to that slot. Passing true here would leave more roles than slots.
        g->mesh.append(p.mesh);
        g->roles.push_back(p.role);
    }
    for (BodyPart& g : groups) parts.push_back(std::move(g));
    return parts;
}

}  // namespace

void buildBodywork(Scene& s, Object& bodywork, const MopedStyle& st, const Materials& m) {
    // The key has to cover each style value that bodyParts reads, such as kind, mopo, wheelbase
    // and radius; otherwise one moped could be given another's panels. Colours play no part in the
    // build and are applied in the loop below.
    const auto parts = kit::cached<std::vector<BodyPart>>(s, partKey("bodywork", st), [&] { return bodyParts(st); });
    for (const BodyPart& p : *parts) {
        std::vector<kit::MatPtr> mats;
        for (Role r : p.roles) mats.push_back(materialOf(m, r));
        // The renderer gets a pointer into the cached list rather than a copy of the mesh, so the
        // list must not be changed once built.
        Object& o = kit::part(s, bodywork, p.name, kit::piece(parts, p.mesh), std::move(mats));
        if (p.painted) o.addLabel("body");
    }

    if (st.mopo == 15 || st.mopo == 16) {
        // The factory turbo, grown by the turbo upgrade in the garage.
        auto turbo = cachedPart(s, "factoryturbo", st, 0, [] {
            Mesh t = axleCylinder(0.07f, 0.09f, {}, 10);
            t.append(tube({}, {0.06f, 0.16f, 0.1f}, 0.026f), {}, {}, true);
            return t;
        });
        // The mesh is built around its own origin and does not depend on the style. Height and
        // distance along the bike come from the position given here.
        kit::part(s, bodywork, "turbo2", turbo, {m.chrome}, {0.17f, -st.radius + 0.4f, 0.42f * st.wheelbase});
    }
}

void buildSteerParts(Scene& s, Object& steer, const MopedStyle& st, const Materials& m) {
    const Vec3 head = steerHead(st);
    // These two kinds carry low bars, 0.02 below the head instead of 0.12 above it, and a dark
    // fork instead of a chrome one.
    const bool clipOns = st.kind == MopedKind::Supersport || st.kind == MopedKind::Dragster;
    auto fork = cachedPart(s, "fork", st, 0, [&] {
        Mesh f;
        for (float side : {1.0f, -1.0f}) f.append(tube({side * 0.08f, 0, 0.02f}, {side * 0.07f, head.y, head.z}, 0.022f), {}, {}, true);
        f.append(makeBox({0.2f, 0.03f, 0.08f}, 0.01f), {0, head.y - 0.04f, head.z}, {}, true);
        return f;
    });
    kit::part(s, steer, "fork", fork, {clipOns ? m.dark : m.chrome});

    const float barY = clipOns ? head.y - 0.02f : head.y + 0.12f;
    // This is half the width, as the tube runs from -barW to barW: a cruiser's bar is 0.84 across,
    // a clip-on one 0.6.
    const float barW = st.kind == MopedKind::Cruiser ? 0.42f : (clipOns ? 0.3f : 0.34f);
    const float barZ = head.z - (st.kind == MopedKind::Cruiser ? 0.2f : 0.06f);
    auto bars = cachedPart(s, "handlebar", st, 0, [&] { return tube({-barW, barY, barZ}, {barW, barY, barZ}, 0.014f); });
    auto grips = cachedPart(s, "grips", st, 0, [&] {
        // Each grip is thicker than the bar, reaches 0.02 past its end and covers 0.1 of it. With
        // barW = 0.34 the left one runs from -0.36 to -0.24.
        Mesh g = tube({-barW - 0.02f, barY, barZ}, {-barW + 0.1f, barY, barZ}, 0.02f);
        g.append(tube({barW - 0.1f, barY, barZ}, {barW + 0.02f, barY, barZ}, 0.02f), {}, {}, true);
        return g;
    });
    kit::part(s, steer, "handlebar", bars, {m.chrome});
    kit::part(s, steer, "grips", grips, {m.dark});

    // Not the same set as clipOns: a sport bike has a nose as well but keeps the high bars. For
    // these kinds the lamp is moved forward to head.z + 0.26 and tilted, to show in front of the
    // nose, which belongs to the bodywork.
    const bool faired = st.kind == MopedKind::Sport || st.kind == MopedKind::Supersport || st.kind == MopedKind::Dragster;
    if (st.kind == MopedKind::Scooter) {
        auto cover = cachedPart(s, "frontcover", st, 0,
                                [&] { return box({0.3f, 0.12f, 0.16f}, {0, head.y + 0.04f, head.z + 0.02f}, {}, 0.04f); });
        kit::part(s, steer, "frontcover", cover, {m.body}).addLabel("body");
    }
    auto lamp = cachedPart(s, "headlamp", st, 0, [&] {
        Mesh l;
        if (st.kind == MopedKind::Scooter)
            l.append(makeBox({0.16f, 0.08f, 0.04f}, 0.02f), {0, head.y + 0.06f, head.z + 0.09f});
        else if (faired)
            l.append(makeBox({0.18f, 0.06f, 0.04f}, 0.02f), {0, head.y - 0.1f, head.z + 0.26f}, Quat::euler(-25, 0, 0));
        else
            l.append(makeCylinder(0.08f, 0.06f, 10), {0, head.y - 0.02f, head.z + 0.1f}, Quat::euler(90, 0, 0));
        return l;
    });
    kit::part(s, steer, "headlamp", lamp, {m.lamp});

    // Front fender: close over the wheel, or high under the bars on trail bikes.
    const float R = st.radius;
    auto fender = cachedPart(s, "frontfender", st, 0, [&] {
        return st.kind == MopedKind::Trail ? box({0.12f, 0.02f, 0.5f}, {0, head.y * 0.55f, head.z * 0.3f + 0.05f}, {6, 0, 0})
                                           : box({0.13f, 0.02f, 0.4f}, {0, R + 0.05f, 0.02f}, {}, 0.01f);
    });
    // The label goes with the paint: a classic's chrome fender is not given "body", while the
    // other kinds' fenders use the body material and get it.
    const bool chromed = st.kind == MopedKind::Classic;
    Object& f = kit::part(s, steer, "frontfender", fender, {chromed ? m.chrome : m.body});
    if (!chromed) f.addLabel("body");
}

}  // namespace fd::moped
