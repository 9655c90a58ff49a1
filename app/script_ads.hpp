// The headless runner's "ads" verb: the ads service's scripted answers
// (a load that fails, a show that fails, a paid event, a click), its clock,
// and the game going to the background and back.
//   ads fill <format>              the next load of the format returns an ad
//   ads nofill <format>            the next load of the format comes back empty
//   ads error <format> <message>   the next load fails with the message
//   ads showfail <format> <message> the next show fails with the message
//   ads paid <format> <currency> <value>  the format's ad reports a paid event
//   ads click <format>             the format's ad reports a click
//   ads skip <seconds>             the ads' clock moves on (an ad loaded hours ago)
//   ads background | ads foreground
// Formats: banner, interstitial, rewarded, rewardedinterstitial, appopen.
#pragma once
#include <string>
#include <vector>

#include "platform/ads.hpp"

namespace fd {

class Runtime;
struct ScriptCommand;

// Checks an "ads" line's words (arg1 the action, arg2 the rest); false with
// the reason.
bool checkAdsCommand(const std::string& action, const std::string& rest, std::string& error);

// The words of an "ads" line.
namespace ads_words {
bool formatNamed(const std::string& word, AdFormat& out);
std::vector<std::string> words(const std::string& rest);
bool number(const std::string& word, double& out);
std::string tail(const std::vector<std::string>& words, size_t from);  // the words from `from` on, joined
}  // namespace ads_words
void applyAdsCommand(const ScriptCommand& c, Runtime& rt);

}  // namespace fd
