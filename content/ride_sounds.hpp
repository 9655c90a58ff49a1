// The ride's sound objects: the effect banks "sound1" and "sound3", the
// turbo whistle "sound4", the fire sound "sound5" and the music "music".
#pragma once

namespace fd {

class Scene;

void buildRideSounds(Scene& scene);

}  // namespace fd
