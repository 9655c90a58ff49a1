// The loading cover over a ride scene's first frames: a dark screen with
// "Loading track..." until the player's moped is in the scene (a drag race
// spawns it a tenth of a second in), so the first thing a player sees is
// not an empty world under the HUD. A scene without a moped of the player's
// drops it after two seconds of frames.
#pragma once
#include "engine/component.hpp"

namespace fd {

class LoadingCover : public Component {
public:
    void onUpdate(float dt) override;

    static constexpr const char* kObjectName = "loadingcover";
    static constexpr int kMostFrames = 120;

private:
    int frames_ = 0;
};

}  // namespace fd
