// The ride scene (scene 1): camera, HUD and sounds, the sun and sky, the
// moped assembly "bikespawn" and, in the free-ride worlds, the track. The
// assembly spawns the player's moped by itself in the city and highway
// worlds; in the drag race worlds the race component places the track and
// the opponent's set-up asks for the moped.
#pragma once

namespace fd {

class Scene;
class Runtime;

void buildRideScene(Scene& s);
// The templates the ride uses besides the rider's: the mopeds, the highway
// and the assembly's overlays, texts and explosion.
void registerRideTemplates(Runtime& rt);

}  // namespace fd
