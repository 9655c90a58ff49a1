#include "ride/loading_cover.hpp"

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "state/names.hpp"

namespace fd {

void LoadingCover::onUpdate(float) {
    // Frames, not game time: a paused or slowed game still lifts the cover.
    if (scene().find(names::kPlayerMoped) || ++frames_ > kMostFrames) scene().remove(&object());
}

}  // namespace fd
