// A floodlit stadium at dusk: stands full of colour on both sides of the
// first half mile, light towers, and advertising boards.
#include "content/mesh_kit.hpp"
#include "content/tracks/drag_strip.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "content/tracks/scenery.hpp"
#include "state/worlds.hpp"

namespace fd {

Object& buildStadium(Scene& s) {
    const Vec3 o = trackPosition("rata3stadium1");
    dragstrip::Look look;
    look.asphalt = {0.22f, 0.22f, 0.25f, 1};
    look.ground = {0.20f, 0.45f, 0.22f, 1};
    look.skyTop = {0.05f, 0.08f, 0.22f, 1};
    look.skyHorizon = {0.35f, 0.30f, 0.50f, 1};
    look.fog = {0.20f, 0.20f, 0.32f, 1};
    look.fogEnd = 500;
    look.sun = {0.75f, 0.78f, 0.95f, 1};
    look.sunPitch = 70;
    look.gantry = {0.95f, 0.20f, 0.45f, 1};
    Object& root = dragstrip::build(s, "rata3stadium1", o, look);
    using dragstrip::local;
    Random rnd(31);
    Mesh frame, seats, crowd;
    const float x0 = dragstrip::kStartX - 60, x1 = dragstrip::kQuarterX + 120;
    for (float side : {1.0f, -1.0f}) {
        scenery::stand(frame, seats, local(o, (x0 + x1) * 0.5f, 0, side * 11), x1 - x0, -side);
        // Spectators: small blocks in bright shirts on the seat rows.
        for (float x = x0; x < x1; x += 1.3f)
            for (int row = 0; row < 6; ++row) {
                if (rnd.rangeInclusive(0, 3) == 0) continue;
                float r = static_cast<float>(row);
                crowd.append(makeBox({0.45f, 0.7f, 0.35f}), local(o, x, 0.95f + r * 0.7f, side * (11 + r * 0.9f)), {}, true);
            }
    }
    Mesh st;
    st.append(frame);
    st.append(seats);
    st.append(crowd);
    kit::part(s, root, "stands", kit::share(std::move(st)),
              {Material::make("standframe", {0.55f, 0.57f, 0.62f, 1}), Material::make("seats", {0.10f, 0.35f, 0.80f, 1}),
               Material::make("crowd", {0.95f, 0.70f, 0.20f, 1})});
    Mesh towers, boards;
    for (float x = x0 + 40; x < x1; x += 120)
        for (float side : {1.0f, -1.0f}) {
            towers.append(makeBox({0.8f, 24, 0.8f}), local(o, x, 12, side * 18), {}, true);
            towers.append(makeBox({4, 2, 0.6f}), local(o, x, 24, side * 17.5f), {}, true);
            Object& lamp = kit::node(s, root, "floodlight", local(o, x, 22, side * 12));
            auto& l = lamp.add<Light>();
            l.type = LightType::Point;
            l.range = 45;
            l.intensity = 1.3f;
            l.color = {1, 0.97f, 0.9f, 1};
        }
    for (float x = x0; x < x1; x += 8)
        for (float side : {1.0f, -1.0f}) boards.append(makeBox({7.6f, 1, 0.15f}), local(o, x + 4, 0.5f, side * 8.5f), {}, true);
    Mesh tb;
    tb.append(towers);
    tb.append(boards);
    kit::part(s, root, "towers", kit::share(std::move(tb)),
              {Material::make("steel", {0.70f, 0.72f, 0.75f, 1}), Material::make("boards", {0.98f, 0.35f, 0.20f, 1}, "Unlit")});
    return root;
}

}  // namespace fd
