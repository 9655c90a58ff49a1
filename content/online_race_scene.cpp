#include "content/online_race_scene.hpp"

#include "content/drag_race_objects.hpp"
#include "content/ride_scene.hpp"
#include "content/tracks/start_strip.hpp"
#include "engine/scene.hpp"
#include "modes/opponent.hpp"
#include "online/online_race.hpp"
#include "platform/ui.hpp"
#include "ride/loading_cover.hpp"
#include "state/names.hpp"

namespace fd {

Object& buildOnlineStrip(Scene& s) {
    Object* strip = s.find(names::kStartStrip);
    Object& root = strip ? *strip : buildStartStrip(s);
    // Two riders race here, no opponent.
    if (Object* enemy = s.find(names::kOpponent)) {
        s.removeComponent(enemy->get<Opponent>());
        s.remove(enemy);
        if (Object* place = s.find(names::kSpawnPlace); place && !s.find(names::kSpawnPlace2)) {
            Object& second = s.create(names::kSpawnPlace2, &root);
            second.setPosition({place->position().x, place->position().y, enemy->position().z});
            second.setRotation(place->rotation());
        }
    }
    return root;
}

void buildOnlineRaceScene(Scene& s) {
    buildRideScene(s);
    buildOnlineStrip(s);
    buildDragRaceObjects(s);
    s.create(names::kRoomsClient).add<RoomsLink>();
    s.create(names::kOnlineRace).add<OnlineRaceManager>();
    if (Object* canvas = s.find(names::kCanvas)) {
        Object& info = uiLabel(s, *canvas, names::kInfoText, {0, 120}, {900, 160}, "", 34);
        UiText& t = *info.get<UiText>();
        t.bold = true;
        t.color = {1, 1, 1, 1};
        // Over the HUD and the menu, and over the loading cover too: the
        // waiting for the others is shown while the cover is still up.
        for (const char* top : {names::kRideMenu, names::kHelpPanel, LoadingCover::kObjectName})
            if (Object* o = s.find(top)) o->setLastSibling();
        info.setLastSibling();
    }
}

}  // namespace fd
