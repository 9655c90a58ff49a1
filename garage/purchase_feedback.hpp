// What every garage purchase does around its store change: the coin
// counter, the till and the coin shop that comes up when a purchase cannot
// be made.
#pragma once
#include <string>
#include <string_view>

namespace fd {

class Scene;

// Writes the balance into the text on "coins" by the coin text rule.
void showCoinBalance(Scene& scene, int coins);
// Sends a sound operation ("soitaosto", "soitaalennus") to "sound1".
void playGarageSound(Scene& scene, const char* operation);
// Brings the coin shop "shopmenu" into view and says why on its message
// text "shopmessage" (when the scene has one).
void openCoinShop(Scene& scene, const std::string& why);
// The coin shop's words for a purchase the balance does not cover.
std::string shortOfCoinsText(long long price, long long coins);

}  // namespace fd
