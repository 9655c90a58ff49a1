/*
 * Carries out one "ads" command: background and foreground change the window focus in the
 * controls, the rest goes to the ads service. The words are not checked again here, so a command
 * must have passed checkAdsCommand first; otherwise w.at throws on a missing word.
 */
#include "app/script_ads.hpp"

#include <vector>

#include "app/script.hpp"
#include "engine/runtime.hpp"
#include "platform/ads.hpp"

namespace fd {
using namespace ads_words;

void applyAdsCommand(const ScriptCommand& c, Runtime& rt) {
    const auto w = words(c.arg2);
    const std::string& a = c.arg1;
    if (a == "background" || a == "foreground") {
        rt.controls().setWindowFocused(a == "foreground");
        return;
    }
    AdsService& ads = adsService(rt);
    double n = 0;
    AdFormat f{};
    if (a == "skip") {
        number(w.at(0), n);
        ads.advanceClock(n);
        return;
    }
    // The result is not tested; an unknown word would leave `f` at its zero value.
    formatNamed(w.at(0), f);
    if (a == "fill") ads.scriptLoad(f, {AdLoadAnswer::Fill, ""});
    else if (a == "nofill") ads.scriptLoad(f, {AdLoadAnswer::NoFill, ""});
    else if (a == "error") ads.scriptLoad(f, {AdLoadAnswer::Error, tail(w, 1)});
    else if (a == "showfail") ads.scriptShowFailure(f, tail(w, 1));
    else if (a == "click") ads.scriptClick(f);
    else if (a == "paid") {
        number(w.at(2), n);
        ads.scriptPaid(f, w.at(1), static_cast<long long>(n));
    }
}

}  // namespace fd
