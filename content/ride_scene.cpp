#include "content/ride_scene.hpp"

#include <cmath>
#include <vector>

#include "content/highway.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/ride_hud.hpp"
#include "content/ride_popups.hpp"
#include "content/ride_sounds.hpp"
#include "engine/runtime.hpp"
#include "garage/bikespawn.hpp"
#include "menus/shadowsettings.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// The dial face for the bigger mopeds: a dark ring with an amber band.
int slowDialSprite() {
    if (int id = uiFindSprite("mittarihidas")) return id;
    constexpr int kSize = 64;
    std::vector<unsigned char> px(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = x - kSize / 2 + 0.5f, dy = y - kSize / 2 + 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) / (kSize / 2);
            unsigned char* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
            if (r > 1) continue;
            bool band = r > 0.78f && r < 0.9f;
            p[0] = band ? 255 : 20;
            p[1] = band ? 184 : 22;
            p[2] = band ? 30 : 28;
            p[3] = r > 0.7f ? 235 : 0;
        }
    }
    return uiRegisterSprite("mittarihidas", kSize, kSize, std::move(px));
}

void buildWorldLight(Scene& s) {
    auto& sky = s.system<RenderSettings>();
    sky.fogStart = 120;
    sky.fogEnd = 650;
    Object& sun = s.create("Directional Light");
    sun.setEuler({48, -35, 0});
    auto& light = sun.add<Light>();
    light.intensity = 1.1f;
    light.shadows = LightShadows::Soft;
    light.shadowDistance = 40;
}

}  // namespace

void buildRideScene(Scene& s) {
    buildWorldLight(s);
    buildRideCamera(s);
    buildRideHud(s);
    buildRideSounds(s);

    // The track (the highway in the free rides) is placed by the race
    // session "gamelogic" when it is created.
    if (!s.find("gamelogic")) s.create("gamelogic");
    // The dressing tells the paint and the skid marks about the new moped;
    // until their components exist the objects stand in for them.
    if (!s.find("savepaintbutton")) s.create("savepaintbutton");
    if (!s.find("Skidmarks")) s.create("Skidmarks");

    // The saved graphics setting: sun shadows and the view distance.
    s.create("shadowsettings").add<shadowsettings>();

    Object& spawner = s.create("bikespawn");
    spawner.add<bikespawn>().mittarihidas = slowDialSprite();
}

void registerRideTemplates(Runtime& rt) {
    registerMopedTemplates(rt);
    registerHighwayTemplate(rt);
    registerRidePopupTemplates(rt);
}

}  // namespace fd
