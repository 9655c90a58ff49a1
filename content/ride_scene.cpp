#include "content/ride_scene.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/highway.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/paint_menu.hpp"
#include "content/ride_hud.hpp"
#include "content/ride_popups.hpp"
#include "content/ride_sounds.hpp"
#include "content/tracks/start_strip.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "menus/graphics_setting.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/ride_statistics.hpp"
#include "ride/loading_cover.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// The dial face for the bigger mopeds: the dark face with an amber ring
// just inside its rim.
int slowDialSprite() {
    if (int id = uiFindSprite("mittarihidas")) return id;
    constexpr int kSize = 128;
    std::vector<unsigned char> px(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = x - kSize / 2 + 0.5f, dy = y - kSize / 2 + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            unsigned char* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
            // Coverage of the disc and of the ring, a pixel wide at the edges.
            float disc = std::clamp(kSize / 2 - d, 0.0f, 1.0f);
            float band = std::clamp(std::min(d - 0.86f * kSize / 2, 0.94f * kSize / 2 - d) + 0.5f, 0.0f, 1.0f);
            p[0] = static_cast<unsigned char>(15 + band * (255 - 15));
            p[1] = static_cast<unsigned char>(18 + band * (184 - 18));
            p[2] = static_cast<unsigned char>(26 + band * (30 - 26));
            p[3] = static_cast<unsigned char>(disc * 255);
        }
    }
    return uiRegisterSprite("mittarihidas", kSize, kSize, std::move(px));
}

void buildWorldLight(Scene& s) {
    auto& sky = s.system<RenderSettings>();
    sky.fogStart = 120;
    sky.fogEnd = 650;
    Object& sun = s.create(names::kSun);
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

    // The track (the highway in the free rides) is placed by the race on
    // "gamelogic" when it is created. A ride that still carries the online
    // code places none: it rides the scene's own start strip.
    if (keys::worldCode.get(s.runtime().store()) == worlds::kOnline) buildStartStrip(s);
    if (!s.find(names::kRace)) s.create(names::kRace);
    // The dressing has the paint shop put the saved paint on the new moped
    // and tells the skid marks; until their component exists the object
    // stands in for it.
    if (!s.find(names::kSavePaintButton)) addPaintShop(s.create(names::kSavePaintButton));
    if (!s.find(names::kSkidmarks)) s.create(names::kSkidmarks);

    // The saved graphics setting: sun shadows and the view distance.
    s.create("shadowsettings").add<GraphicsSetting>();

    s.create(names::kRideStatistics).add<RideStatistics>();

    Object& spawner = s.create(names::kMopedAssembly);
    spawner.add<MopedAssembly>().mittarihidas = slowDialSprite();

    // Last on the canvas, so over everything, until the moped is there.
    if (Object* canvas = s.find(names::kCanvas)) {
        Object& cover = uiObject(s, *canvas, LoadingCover::kObjectName, {0, 0}, {1280, 720});
        UiImage& dark = cover.add<UiImage>();
        dark.color = {0.04f, 0.05f, 0.07f, 1};
        dark.raycastTarget = false;
        uiLabel(s, cover, "loadingcovertext", {0, 0}, {600, 60}, "Loading track...", 34);
        cover.add<LoadingCover>();
    }
}

void registerRideTemplates(Runtime& rt) {
    registerMopedTemplates(rt);
    registerHighwayTemplate(rt);
    registerRidePopupTemplates(rt);
}

}  // namespace fd
