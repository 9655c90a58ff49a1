// The ads in the game's scenes: the ad placements on "reklaami", the
// garage's rewarded-video button "garageads2", and the consent scene.
#pragma once

namespace fd {

class Object;
class Scene;

// The ad placements of a scene; the garage also gets its video button.
void addAdPlacements(Scene& s, Object& canvas, bool garage);
void buildConsentScene(Scene& s);

}  // namespace fd
