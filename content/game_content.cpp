/*
 * Ties each scene number and name to the function that builds it, and has the other content
 * modules add their templates and tracks. The builders are only handed over here, as functions.
 */
#include "content/game_content.hpp"

#include "content/ad_content.hpp"
#include "content/city_modes.hpp"
#include "content/city_world.hpp"
#include "content/demo_scene.hpp"
#include "content/drag_race_objects.hpp"
#include "content/placeholder_scenes.hpp"
#include "content/ranking_window.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "content/garage_scene.hpp"
#include "content/lobby_scene.hpp"
#include "content/online_race_scene.hpp"
#include "content/tracks/drag_tracks.hpp"
#include "engine/runtime.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

void registerGameContent(Runtime& rt) {
    rt.registerScene(scenes::kGarage, "garage", buildGarageScene);
    registerRideTemplates(rt);
    registerRiderTemplates(rt);
    registerDragTracks(rt);
    registerGhostTemplate(rt);
    registerOnlineTemplates(rt);
    city::registerCityTemplate(rt);
    // Several builders add to one Scene here, so the ride needs a lambda where the other scenes
    // name a single function.
    rt.registerScene(scenes::kRide, "ride", [](Scene& s) {
        buildRideScene(s);
        buildDragRaceObjects(s);
        addAdPlacements(s, uiCanvas(s), false);
        city::buildTownObjects(s);
        // The world code is read from the store when the lambda runs, not at registration, so the
        // value stored at that moment decides. Any code but 0 leaves the daily event out.
        if (keys::worldCode.get(s.runtime().store()) == 0) buildDailyEventOnStrip(s);
    });
    rt.registerScene(scenes::kOnlineLobby, "lobby", buildLobbyScene);
    rt.registerScene(scenes::kOnlineRace, scenes::kOnlineRaceName, buildOnlineRaceScene);
    rt.registerScene(4, scenes::kConsent, buildConsentScene);
    rt.registerScene(9, "demo", buildDemoScene);
    rt.registerScene(city_modes::kFlatScene, city_modes::kFlatSceneName, buildCityModesFlatScene);
}

}  // namespace fd
