// The coin shop panel "shopmenu", where every purchase short of coins
// points the player: why it came up ("shopmessage"), a plain word that the
// game sells no coins for money and how coins are earned, the video offer's
// place (not available yet) and a close button.
#pragma once

namespace fd {

class Object;
class Scene;

// Builds the panel out of view on `canvas`, in place of any coin shop the
// scene had before.
void buildCoinShop(Scene& scene, Object& canvas);

}  // namespace fd
