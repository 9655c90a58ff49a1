#include "app/script_ads.hpp"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/script.hpp"
#include "engine/runtime.hpp"
#include "platform/ads.hpp"

namespace fd {
namespace {

bool formatNamed(const std::string& word, AdFormat& out) {
    static const std::pair<const char*, AdFormat> names[] = {{"banner", AdFormat::Banner},
                                                             {"interstitial", AdFormat::Interstitial},
                                                             {"rewarded", AdFormat::Rewarded},
                                                             {"rewardedinterstitial", AdFormat::RewardedInterstitial},
                                                             {"appopen", AdFormat::AppOpen}};
    for (const auto& [name, f] : names)
        if (word == name) {
            out = f;
            return true;
        }
    return false;
}

std::vector<std::string> words(const std::string& rest) {
    std::istringstream in(rest);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool number(const std::string& w, double& out) {
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return !w.empty() && end && *end == '\0';
}

// The words after the format, joined: a message.
std::string tail(const std::vector<std::string>& w, size_t from) {
    std::string out;
    for (size_t i = from; i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

}  // namespace

bool checkAdsCommand(const std::string& action, const std::string& rest, std::string& error) {
    const auto w = words(rest);
    AdFormat f{};
    double n = 0;
    const char* formats = "banner, interstitial, rewarded, rewardedinterstitial or appopen";
    if (action == "background" || action == "foreground") {
        if (!w.empty()) error = "ads " + action + " takes nothing more";
    } else if (action == "skip") {
        if (w.size() != 1 || !number(w[0], n) || n < 0) error = "ads skip expects seconds (0 or more)";
    } else if (action == "fill" || action == "nofill" || action == "click") {
        if (w.size() != 1 || !formatNamed(w[0], f)) error = "ads " + action + " expects a format: " + formats;
    } else if (action == "error" || action == "showfail") {
        if (w.size() < 2 || !formatNamed(w[0], f)) error = "ads " + action + " expects a format (" + formats + ") and a message";
    } else if (action == "paid") {
        if (w.size() != 3 || !formatNamed(w[0], f) || !number(w[2], n))
            error = "ads paid expects a format, a currency code and a whole value";
    } else {
        error = "ads expects fill, nofill, error, showfail, paid, click, skip, background or foreground";
    }
    return error.empty();
}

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
