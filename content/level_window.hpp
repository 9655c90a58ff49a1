// The challenge list window "levelmenu" and its way in from the race
// window: eight page tabs, the 50 challenges of the page on
// "contentlevels", and beside them the track buttons, the drift and lava
// level selectors and the race button for the chosen ride.
#pragma once

namespace fd {

class Object;
class Scene;

// Builds the window on `canvas` (out of view) and puts its button
// "openchallenges" into the race window `raceWindow`.
void buildLevelWindow(Scene& s, Object& canvas, Object& raceWindow);

}  // namespace fd
