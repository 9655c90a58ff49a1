// The online race's two scenes' content: the race scene "touchonline"
// (scene 3) and the strip both scenes stand on.
#pragma once

namespace fd {

class Object;
class Scene;

// The start strip without its AI opponent, with the second player's start
// place "spawnplace2" in the other lane.
Object& buildOnlineStrip(Scene& s);
// The ride scene's HUD, camera, sounds, menu and drag race clock on the
// online strip, and the race manager "GameManager" with its message text
// "InfoText" and the rooms service's "roomsclient".
void buildOnlineRaceScene(Scene& s);

}  // namespace fd
