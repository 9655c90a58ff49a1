// What the progression components show around a change of the balance: the
// coin counter "coins" by the coin text rule and the till on "sound1".
#pragma once

namespace fd {

class Scene;

void showBalance(Scene& scene, int coins);
void playTill(Scene& scene);

}  // namespace fd
