// The "ads" verb's words, checked when the script is read (no ads service
// needed: the fuzz target for scripts links this alone).
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/script_ads.hpp"

namespace fd {
namespace ads_words {

// Names match exactly, in lower case; `out` is left alone when none does.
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

// Splits on white space only, so quotes are ordinary characters here. Blank text gives no words.
std::vector<std::string> words(const std::string& rest) {
    std::istringstream in(rest);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// strtod must use up the whole word, so "12x" is refused. Empty text needs its own test, because
// strtod stops at once on the closing zero and would pass.
bool number(const std::string& w, double& out) {
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return !w.empty() && end && *end == '\0';
}

// Words are joined by one space, whatever stood between them in the script: banner, no, network
// from 1 gives "no network". A `from` past the end gives an empty text.
std::string tail(const std::vector<std::string>& w, size_t from) {
    std::string out;
    for (size_t i = from; i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

}  // namespace ads_words

using namespace ads_words;

// `error` must be empty on entry, since the result is true when no branch has set it. The word
// counts tested here are what applyAdsCommand relies on when it picks words by position.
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
        // The message may be several words, so this sets a lower bound where the other actions ask
        // for an exact count.
        if (w.size() < 2 || !formatNamed(w[0], f)) error = "ads " + action + " expects a format (" + formats + ") and a message";
    } else if (action == "paid") {
        if (w.size() != 3 || !formatNamed(w[0], f) || !number(w[2], n))
            error = "ads paid expects a format, a currency code and a whole value";
    } else {
        error = "ads expects fill, nofill, error, showfail, paid, click, skip, background or foreground";
    }
    return error.empty();
}

}  // namespace fd
