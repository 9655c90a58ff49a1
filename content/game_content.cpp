#include "content/game_content.hpp"

#include "content/demo_scene.hpp"
#include "content/placeholder_scenes.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "engine/runtime.hpp"
#include "state/worlds.hpp"

namespace fd {

void registerGameContent(Runtime& rt) {
    rt.registerScene(scenes::kGarage, "garage", [](Scene& s) { buildPlaceholderScene(s, "garage"); });
    registerRideTemplates(rt);
    registerRiderTemplates(rt);
    rt.registerScene(scenes::kRide, "ride", buildRideScene);
    rt.registerScene(scenes::kOnlineLobby, "lobby", [](Scene& s) { buildPlaceholderScene(s, "lobby"); });
    rt.registerScene(scenes::kOnlineRace, scenes::kOnlineRaceName,
                     [](Scene& s) { buildPlaceholderScene(s, "onlinerace"); });
    rt.registerScene(4, scenes::kConsent, [](Scene& s) { buildPlaceholderScene(s, "consent"); });
    rt.registerScene(9, "demo", buildDemoScene);
}

}  // namespace fd
