/*
 * Builds the meshes of a moped's mechanical parts from its style numbers, using cylinders, boxes,
 * tori and a cone. Wheel parts are centred on their own axle, which lies along x. The other parts
 * share a space with the rear axle at the origin, the front axle at z = wheelbase and the road at
 * y = -radius. The seat and steering head points come from one table per kind, so frame, swingarm
 * and shock stay in line with each other. No state is kept between calls, and partKey turns a
 * style into the key for caching a result.
 */
#include "content/mopeds/moped_parts.hpp"

#include <algorithm>
#include <cmath>

namespace fd::moped {
namespace {

constexpr float kPi = 3.14159265f;

// Joins a piece to the submesh already there; only the first piece starts a new one. A part built
// purely with this takes one material, while plain append keeps pieces apart for several.
void add(Mesh& into, const Mesh& piece, const Vec3& at = {}, const Quat& rot = {}) {
    into.append(piece, at, rot, !into.submeshes.empty());
}

// 1 at a wheelbase of 1.3. It stretches the lengths that reach behind the rear axle, which have no
// share of the wheelbase to follow.
float scaleOf(const MopedStyle& st) { return st.wheelbase / 1.3f; }

// The style numbers that set the seat and the steering head, per kind:
// seat height above the ground, seat position along the wheelbase, head
// height above the ground and how far the head sits behind the front axle.
struct Geometry {
    float seatHeight, seatAlong, headHeight, rake;
};
Geometry geometry(MopedKind k) {
    switch (k) {
        case MopedKind::Scooter: return {0.74f, 0.16f, 0.86f, 0.16f};
        case MopedKind::Classic: return {0.80f, 0.22f, 0.96f, 0.20f};
        case MopedKind::Sport: return {0.82f, 0.22f, 0.96f, 0.22f};
        case MopedKind::Trail: return {0.94f, 0.30f, 1.10f, 0.22f};
        case MopedKind::Naked: return {0.84f, 0.22f, 1.00f, 0.24f};
        case MopedKind::Cruiser: return {0.64f, 0.24f, 1.00f, 0.42f};
        case MopedKind::Supersport: return {0.86f, 0.20f, 0.96f, 0.25f};
        case MopedKind::Dragster: return {0.72f, 0.20f, 0.86f, 0.30f};
    }
    // Reached only by a kind value outside the cases above.
    return {0.8f, 0.2f, 0.95f, 0.2f};
}

}  // namespace

AssetKey partKey(std::string_view part, const MopedStyle& st) {
    // Ten single values and five colours of four floats make 30. A new field changes the size and
    // stops the build here until it is added to the chain below and the number is raised; without
    // it in the key, two different styles could share a mesh.
    static_assert(sizeof(MopedStyle) == 30 * sizeof(float), "every field of the style goes into the key");
    AssetKey k(part);
    k.add(st.mopo).add(st.kind).add(st.wheelbase).add(st.radius).add(st.tyre);
    k.add(st.body).add(st.accent).add(st.chassis).add(st.rim).add(st.seat);
    k.add(st.pipe).add(st.gears).add(st.wheelieBase).add(st.maxWheelie).add(st.mass);
    return k;
}

Mesh tube(const Vec3& a, const Vec3& b, float radius, int segments) {
    Vec3 d = b - a;
    float len = d.length();
    // Points that nearly coincide give no direction, and dividing by the length would fail, so the
    // result is an empty mesh.
    if (len < 1e-4f) return {};
    Vec3 dir = d / len;
    // lookRotation needs an up vector that is not parallel to the direction. The steering head
    // tube in frame is exactly vertical, so it takes the z axis here.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // The cylinder stands along y. The 90 degree turn applies first and lays it along z, then
    // lookRotation points z along the tube.
    Quat q = Quat::lookRotation(dir, up) * Quat::euler(90, 0, 0);
    Mesh m;
    m.append(makeCylinder(radius, len, segments), (a + b) * 0.5f, q);
    return m;
}

Mesh axleCylinder(float radius, float width, const Vec3& at, int segments) {
    Mesh m;
    // Turning about z lays the upright cylinder along x, the direction of the axles; at is its
    // centre.
    m.append(makeCylinder(radius, width, segments), at, Quat::euler(0, 0, 90));
    return m;
}

Vec3 seatPoint(const MopedStyle& st) {
    Geometry g = geometry(st.kind);
    // The table measures heights from the ground, so the radius comes off to count from the axle.
    // A scooter with radius 0.25 and wheelbase 1.3 gets y = 0.49 and z = 0.208.
    return {0, g.seatHeight - st.radius, g.seatAlong * st.wheelbase};
}

Vec3 steerHead(const MopedStyle& st) {
    Geometry g = geometry(st.kind);
    // Measured from the front axle, unlike seatPoint, so a caller working from the rear axle must
    // add the wheelbase as frame does.
    return {0, g.headHeight - st.radius, -g.rake};
}

Mesh tyre(const MopedStyle& st, int stage) {
    static constexpr float kGrow[5] = {1.0f, 1.15f, 1.3f, 1.5f, 1.8f};
    // A fatter tyre grows sideways and inwards only: the torus radius plus its tube comes to
    // st.radius at every stage, slicks included. That keeps the mesh in step with the wheel radius
    // given to the bike. Stages outside 0 to 4 count as the nearest one.
    float t = st.tyre * kGrow[std::clamp(stage, 0, 4)];
    if (stage >= 3) {
        // Slicks: flat treads with rounded shoulders.
        Mesh m = axleCylinder(st.radius - t * 0.35f, t * 1.7f, {}, 18);
        add(m, makeTorus(st.radius - t * 0.55f, t * 0.55f, 18, 6));
        return m;
    }
    return makeTorus(st.radius - t, t, 18, 6);
}

Mesh rim(const MopedStyle& st, int stage) {
    // This is the inner edge of the stage 0 tyre, whose tube is 2 * st.tyre thick.
    const float inner = st.radius - st.tyre * 2.0f;
    Mesh m = makeTorus(inner, 0.018f, 16, 4);
    auto spoke = [&](float angleDeg, float width, float depth) {
        float a = angleDeg * kDegToRad;
        Vec3 dir{0, std::cos(a), std::sin(a)};
        Mesh s;
        s.append(makeBox({depth, inner, width}), dir * (inner * 0.5f), Quat::euler(-angleDeg, 0, 0));
        add(m, s);
    };
    switch (std::clamp(stage, 0, 4)) {
        case 0:  // wire spokes
            for (int i = 0; i < 12; ++i) spoke(i * 30.0f, 0.008f, 0.04f);
            break;
        case 1:  // five spokes
            for (int i = 0; i < 5; ++i) spoke(i * 72.0f, 0.04f, 0.03f);
            break;
        case 2:  // three wide spokes
            for (int i = 0; i < 3; ++i) spoke(i * 120.0f, 0.08f, 0.03f);
            break;
        case 3:  // a full disc
            add(m, axleCylinder(inner, 0.025f, {}, 16));
            break;
        default:  // split Y spokes
            // The spoke centres fall at -8, 68, 112, 188, 232 and 308 degrees. The gaps alternate
            // between 76 and 44, which makes three pairs.
            for (int i = 0; i < 6; ++i) spoke(i * 60.0f + (i % 2 ? 8.0f : -8.0f), 0.025f, 0.035f);
            break;
    }
    return m;
}

Mesh hub(const MopedStyle& st) { return axleCylinder(0.045f + st.radius * 0.08f, 0.14f, {}, 10); }

Mesh brakeDisc(const MopedStyle& st, float side) {
    // side is 1 or -1 and mirrors the disc to x = 0.06 or -0.06.
    return axleCylinder(st.radius * 0.5f, 0.008f, {side * 0.06f, 0, 0}, 16);
}

Mesh sprocket(const MopedStyle& st) { return axleCylinder(st.radius * 0.36f, 0.012f, {-0.065f, 0, 0}, 12); }

PipeKind exhaustKindOf(const MopedStyle& st, int stage) {
    static constexpr PipeKind kOrder[5] = {PipeKind::Low, PipeKind::Chamber, PipeKind::High, PipeKind::Twin,
                                           PipeKind::Megaphone};
    if (stage <= 0) return st.pipe;
    // The bought stages are the four kinds the model does not have, in order.
    int k = 0;
    // Counts the kinds that differ from the model's own. With a High pipe, stages 1 to 4 give Low,
    // Chamber, Twin and Megaphone.
    for (PipeKind p : kOrder) {
        if (p == st.pipe) continue;
        if (++k == stage) return p;
    }
    // Only a stage beyond the remaining kinds gets this far.
    return PipeKind::Megaphone;
}

Mesh exhaust(const MopedStyle& st, PipeKind kind, int stage) {
    const float s = scaleOf(st), F = st.wheelbase, R = st.radius;
    // Runs from 1 at stage 0 to 1.32 at stage 4. It widens the silencer, chamber or cone, while
    // the connecting pipes keep their size.
    const float grow = 1.0f + 0.08f * static_cast<float>(std::clamp(stage, 0, 4));
    const float x = 0.17f;
    // Each kind starts at this height and distance along the wheelbase, so a change of pipe keeps
    // its joint with the engine. Heights written as -R plus a number below count from the road.
    const Vec3 port{0.06f, -0.02f, 0.52f * F};
    Mesh m;
    switch (kind) {
        case PipeKind::Low: {
            Vec3 a{x, -R + 0.13f, 0.36f * F};
            add(m, tube(port, a, 0.022f));
            add(m, tube(a, {x, -R + 0.15f, 0.02f}, 0.022f));
            add(m, tube({x, 0.0f, 0.05f * s}, {x, 0.0f, -0.36f * s}, 0.05f * grow, 8));
            add(m, tube({x, -R + 0.15f, 0.02f}, {x, 0.0f, 0.05f * s}, 0.022f));
            break;
        }
        case PipeKind::Chamber: {
            Vec3 a{0.08f, -R + 0.12f, 0.46f * F}, b{0.1f, -R + 0.14f, 0.12f * F};
            add(m, tube(port, a, 0.024f));
            // Starts 0.04 ahead of the bend so that the fat chamber covers the end of the thin
            // pipe.
            add(m, tube(a + Vec3{0, 0, 0.04f}, b, 0.07f * grow, 8));
            add(m, tube(b, {x, 0.02f, -0.2f * s}, 0.02f));
            add(m, tube({x, 0.02f, -0.15f * s}, {x, 0.03f, -0.32f * s}, 0.035f, 8));
            break;
        }
        case PipeKind::High: {
            Vec3 a{x, 0.12f, 0.4f * F}, b{x, 0.3f, 0.05f * F};
            add(m, tube(port, a, 0.024f));
            add(m, tube(a, b, 0.024f));
            add(m, tube(b, {x + 0.01f, 0.34f, -0.38f * s}, 0.055f * grow, 8));
            break;
        }
        case PipeKind::Twin: {
            for (float side : {1.0f, -1.0f}) {
                Vec3 a{side * x, -R + 0.16f, 0.3f * F};
                // Each pipe starts 0.03 from the middle instead of at the port's own x, so the two
                // sides mirror each other.
                add(m, tube({side * 0.03f, port.y, port.z}, a, 0.022f));
                add(m, tube(a, {side * x, 0.02f, 0.02f}, 0.022f));
                add(m, tube({side * x, 0.03f, 0.06f * s}, {side * x, 0.1f, -0.4f * s}, 0.048f * grow, 8));
            }
            break;
        }
        case PipeKind::Megaphone: {
            Vec3 a{x, -R + 0.14f, 0.34f * F}, b{x, 0.02f, 0.04f};
            add(m, tube(port, a, 0.026f));
            add(m, tube(a, b, 0.026f));
            Mesh cone;
            // Widening towards the back, its tip at the joint.
            cone.append(makeCone(0.1f * grow, 0.55f * s, 10), b + Vec3{0, -0.02f, -0.55f * s}, Quat::euler(84, 0, 0));
            add(m, cone);
            break;
        }
    }
    return m;
}

Mesh turboSnail(const MopedStyle& st, int stage) {
    // Stage 0 has no turbo mesh, so the range starts at 1. The housing grows from radius 0.062 at
    // stage 1 to 0.098 at stage 4.
    const float F = st.wheelbase, k = static_cast<float>(std::clamp(stage, 1, 4));
    const Vec3 at{-0.17f, 0.05f, 0.48f * F};
    Mesh m = axleCylinder(0.05f + 0.012f * k, 0.07f + 0.01f * k, at, 10);
    add(m, tube(at, at + Vec3{0.08f, 0.18f, 0.12f}, 0.022f + 0.004f * k));
    add(m, tube(at, at + Vec3{0.1f, -0.12f, 0.05f}, 0.02f));
    // From stage 3 a cooler is added, 0.42 wide at stage 3 and 0.46 at stage 4, with a pipe from
    // the housing that ends just behind it.
    if (stage >= 3) {
        // The charge cooler in front of the engine.
        Mesh cooler = makeBox({0.3f + 0.04f * k, 0.16f, 0.04f}, 0.01f);
        add(m, cooler, {0, -0.02f, 0.74f * F});
        add(m, tube(at, {-0.12f, -0.02f, 0.72f * F}, 0.022f));
    }
    return m;
}

Mesh nitroBottles(const MopedStyle& st, int stage) {
    const float s = scaleOf(st);
    struct B {
        // x and y place the bottle's axis and r is its radius. len is for a wheelbase of 1.3 and
        // is scaled below.
        float x, y, r, len;
    };
    B bottles[3] = {};
    int count = 0;
    switch (std::clamp(stage, 1, 4)) {
        case 1: bottles[0] = {-0.19f, 0.14f, 0.045f, 0.3f}; count = 1; break;
        case 2: bottles[0] = {-0.19f, 0.14f, 0.045f, 0.32f}; bottles[1] = {0.19f, 0.2f, 0.045f, 0.32f}; count = 2; break;
        case 3: bottles[0] = {-0.2f, 0.16f, 0.065f, 0.42f}; count = 1; break;
        default:
            bottles[0] = {-0.2f, 0.14f, 0.05f, 0.4f};
            bottles[1] = {0.2f, 0.22f, 0.05f, 0.4f};
            bottles[2] = {-0.2f, 0.27f, 0.04f, 0.3f};
            count = 3;
            break;
    }
    // Kept apart so that they end up as two submeshes, bottles first, to match the two materials
    // given in buildMounts.
    Mesh body, valves;
    for (int i = 0; i < count; ++i) {
        const B& b = bottles[i];
        // a is the front end and e the rear. A length of 0.4 at scale 1 runs from z = 0.02 to
        // -0.38, and the valve sticks out 0.06 ahead of a.
        Vec3 a{b.x, b.y, 0.02f * s}, e{b.x, b.y, (0.02f - b.len) * s};
        add(body, tube(a, e, b.r, 8));
        add(valves, tube(a, a + Vec3{0, 0, 0.06f}, b.r * 0.45f, 6));
    }
    Mesh m;
    m.append(body);
    m.append(valves);
    return m;
}

Mesh shock(const MopedStyle& st, int variant) {
    const float F = st.wheelbase;
    const float k = static_cast<float>(std::clamp(variant, 0, 4));
    // The top end stays 0.12 under the seat point, so a taller seat gives a longer shock.
    const Vec3 low{0, 0.06f, 0.1f * F}, high{0, seatPoint(st).y - 0.12f, 0.3f * F};
    // The spring covers the middle 70 percent of the rod, and only its thickness changes with the
    // variant. It must be appended before the rod to match the material order.
    Mesh spring = tube(low + (high - low) * 0.15f, low + (high - low) * 0.85f, 0.035f + 0.004f * k, 8);
    Mesh rod = tube(low, high, 0.014f, 6);
    Mesh m;
    m.append(spring);
    m.append(rod);
    return m;
}

Mesh frame(const MopedStyle& st) {
    const float F = st.wheelbase, R = st.radius;
    // steerHead counts from the front axle, so the wheelbase is added to bring it into the frame's
    // space.
    const Vec3 H = Vec3{0, 0, F} + steerHead(st);
    const Vec3 seat = seatPoint(st);
    // The same height and distance as the swingarm's pivot; moving one without the other parts the
    // arm from the frame.
    const Vec3 P{0, 0.05f, 0.28f * F};
    const Vec3 S{0, seat.y - 0.08f, seat.z - 0.04f};
    const Vec3 E{0, -R + 0.18f, 0.5f * F};
    Mesh m;
    add(m, tube(H + Vec3{0, -0.1f, 0}, H + Vec3{0, 0.1f, 0}, 0.04f));  // the steering head
    switch (st.kind) {
        case MopedKind::Scooter: {
            // The scooter's tube drops from the head, runs level 0.2 above the road and rises
            // again ahead of the rear axle, leaving the space above it open.
            Vec3 a{0, -R + 0.2f, 0.66f * F}, b{0, -R + 0.2f, 0.24f * F}, c{0, 0.12f, 0.1f * F};
            add(m, tube(H, a, 0.035f));
            add(m, tube(a, b, 0.035f));
            add(m, tube(b, c, 0.035f));
            break;
        }
        case MopedKind::Classic:
        case MopedKind::Sport:
        case MopedKind::Trail:
        case MopedKind::Cruiser:
            add(m, tube(H, S, 0.028f));
            add(m, tube(H, E, 0.03f));
            add(m, tube(E, P, 0.03f));
            add(m, tube(S, P, 0.028f));
            add(m, tube(S, S + Vec3{0, 0.02f, -0.45f * F}, 0.022f));  // the subframe under the seat
            break;
        case MopedKind::Naked:
        case MopedKind::Supersport:
        case MopedKind::Dragster:
            for (float side : {1.0f, -1.0f}) {
                // The beams start 0.03 from the middle at the head, spread to 0.13 here and end at
                // 0.12 by the pivot. The thin tube after the loop is single.
                Vec3 top{side * 0.13f, seat.y - 0.14f, 0.6f * F};
                add(m, tube(H + Vec3{side * 0.03f, 0, 0}, top, 0.038f));
                add(m, tube(top, P + Vec3{side * 0.12f, 0, 0}, 0.038f));
                add(m, tube(S + Vec3{side * 0.08f, 0, 0}, S + Vec3{side * 0.07f, 0.04f, -0.42f * F}, 0.018f));
            }
            add(m, tube(H, E, 0.02f));
            break;
    }
    return m;
}

Mesh swingarm(const MopedStyle& st, float axleZ) {
    const float F = st.wheelbase;
    Mesh m;
    for (float side : {1.0f, -1.0f}) {
        // Only the axle end moves with axleZ. At a wheelbase of 1.3 the pivot is at z = 0.364, so
        // an axleZ of -0.16 stretches the reach from 0.364 to 0.524.
        Vec3 pivot{side * 0.1f, 0.05f, 0.28f * F}, axle{side * 0.1f, 0, axleZ};
        add(m, tube(pivot, axle, 0.028f));
        if (st.kind == MopedKind::Classic || st.kind == MopedKind::Trail) {
            // Rear stays up to the seat.
            Vec3 s = seatPoint(st);
            add(m, tube(axle, {side * 0.09f, s.y - 0.1f, s.z - 0.15f}, 0.02f));
        }
    }
    // The cross tube through the pivot joins the two arms.
    add(m, tube({0.1f, 0.05f, 0.28f * F}, {-0.1f, 0.05f, 0.28f * F}, 0.028f));
    if (st.kind == MopedKind::Dragster) {
        // The wheelie bar with its small roller.
        Vec3 end{0, -st.radius + 0.1f, axleZ - 0.9f};
        for (float side : {1.0f, -1.0f}) add(m, tube({side * 0.1f, 0, axleZ}, end, 0.018f));
        add(m, axleCylinder(0.07f, 0.06f, end + Vec3{0, -0.03f, 0}));
    }
    return m;
}

}  // namespace fd::moped
