// bikespawn: the floating reward texts and the timed hint panels.
#include <cmath>
#include <cstdio>

#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "platform/ui.hpp"
#include "progress/coin_effect.hpp"
#include "state/numbers.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// A float as the default number text: whole values without a point
// (200 -> "200"), others with the shortest decimals that read back.
std::string plainNumber(float v) {
    // These tests guard the cast: infinities and NaN are turned away, and the size limit keeps the
    // value well inside the range of long long.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    // %g keeps six significant digits, so 12.5 gives "12.5" and 1234.567 gives "1234.57".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Returns the new text so that a caller can adjust it, or null without a canvas or template.
// `lifetime` takes effect just when the copy carries a CoinEffect.
Object* MopedAssembly::floatingText(const std::string& text, float y, float lifetime) {
    Scene& s = scene();
    Object* canvas = s.find(names::kCanvas);
    if (!canvas) return nullptr;
    Object* o = s.instantiate(cointemplate);
    if (!o) return nullptr;
    o->setParent(canvas, false);
    o->setLocalPosition({0, y, 0});
    if (auto* t = o->get<UiText>()) t->text = text;
    if (auto* fx = o->get<CoinEffect>()) fx->maxtime = lifetime;
    return o;
}

// `coins` is read at the moment of the call, so the reward has to be set before the text is asked
// for.
void MopedAssembly::spawncoins() { floatingText("+" + formatNumber(coins, "#") + " Coins", -100); }
void MopedAssembly::spawncoinspoltto() { floatingText("+" + formatNumber(coins, "#") + " Coins", -160); }
void MopedAssembly::spawnexp() { floatingText("+" + std::to_string(expMultiplier) + " exp", -140); }
// With a multiplier of 2 the exp texts read "+2 exp", "+6 exp" and "+10 exp"; the amount is shown
// here, not booked.
void MopedAssembly::spawnexp2() { floatingText("+" + std::to_string(expMultiplier * 3) + " exp", -140); }
void MopedAssembly::spawnexp3() { floatingText("+" + std::to_string(expMultiplier * 5) + " exp", -140); }
void MopedAssembly::spawncoinslap() {
    floatingText("Laptime: " + formatNumber(laptime, "#") + " S.\n+20k coins", 220, 200);
}
void MopedAssembly::onlinewon() { floatingText("Victory!  +10k coins", -120, 200); }
void MopedAssembly::spawncoinswheelie() { floatingText("+200 Near wheelie Coins", -220); }
void MopedAssembly::spawnstuntcoins3() { floatingText("+50 Clutch bomb!", -160); }
// The amount comes first in this text: a reward of 200 reads "200+ Tail to ground!".
void MopedAssembly::spawnstuntcoins5() { floatingText(plainNumber(coins) + "+ Tail to ground!", -160); }
void MopedAssembly::spawnstorebike() { floatingText("You have bike in use\nStore or sell\nold bike first", -160); }
void MopedAssembly::spawnstorebike2() {
    Object* o = floatingText("Repair your bike first", 0, 200);
    // floatingText may return null, so the font change has to wait for this check.
    if (!o) return;
    if (auto* t = o->get<UiText>()) t->fontSize = 60;
}

void MopedAssembly::hintPanel(const std::string& text) { overlay(cointemplate2, text); }

// After the delay the name comes back through invoke, where the matching branch puts up the panel.
void MopedAssembly::newplayer22() { object().invokeLater("newplayer22step", 6); }
void MopedAssembly::newplayer33() { object().invokeLater("newplayer33step", 6); }

}  // namespace fd
