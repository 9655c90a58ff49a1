// Ads: the game's house ads (promotions of its tracks, mopeds and the online
// race) served by a local ads service that behaves as an ad network does:
// initialisation, loads per format with a latency and a fill rate, the "can
// show" question, shows drawn over the scene, releases, every event of every
// format and the rewarded formats' reward.
//
// Every callback runs on the main loop: the service delivers what is due
// from `update`, which the component using it calls once a frame. The
// application's foreground and background changes (the window losing or
// gaining focus) come the same way.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fd {

class Runtime;
class Scene;

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormatCount = 5;
const char* adFormatName(AdFormat f);  // "banner", "interstitial", ...

// What one ad request carries.
struct AdRequest {
    std::string keyword;
    bool personalised = false;  // the player's consent choice
};

// The events of one loaded ad. Any may be empty.
struct AdEvents {
    std::function<void()> opened, closed, impression, click;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void(const std::string& currency, long long value)> paid;
    // The banner's own load answers.
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
};

// How a format's ad stands, as the ad inspector lists it.
enum class AdState { None, Loading, Loaded, Shown };
const char* adStateName(AdState s);  // "none", "loading", "loaded", "shown"

struct AdsSettings {
    double latencySeconds = 0.3;  // from a load request to its answer
    double fillRate = 0.9;        // share of loads that return an ad
    double initSeconds = 0.3;     // from initialise to its completion
    double countdownSeconds = 5;  // before a full-screen ad can be closed
    unsigned seed = 1;            // the fill draws (never the game's own random numbers)
};

// One scripted answer for the next load of a format (the test double's
// knobs; a real service gives no such control).
struct AdLoadAnswer {
    enum Kind { Fill, NoFill, Error } kind = Fill;
    std::string error;  // for Error
};

class AdsService {
public:
    using Handle = int;  // 0 = no ad

    virtual ~AdsService() = default;

    virtual void setPauseWhileCovered(bool on) = 0;
    virtual void initialize(std::function<void()> done) = 0;
    virtual bool initialized() const = 0;
    // Foreground (true) and background (false) changes; one listener.
    virtual void onAppState(std::function<void(bool foreground)> listener) = 0;

    // Loads an ad; `done` gets the ad, or 0 with an error message (empty for
    // an empty answer). The banner is placed at the top of the screen.
    virtual void load(AdFormat f, const std::string& unitId, const AdRequest& request,
                      std::function<void(Handle ad, const std::string& error)> done) = 0;
    virtual void subscribe(Handle ad, AdEvents events) = 0;
    virtual bool canShow(Handle ad) const = 0;
    // Shows the ad over the scene; a rewarded format calls `reward` with
    // its amount once the player has watched it to the end.
    virtual void show(Handle ad, std::function<void(double amount)> reward = {}) = 0;
    virtual void release(Handle ad) = 0;
    virtual AdState state(AdFormat f) const = 0;

    virtual void openInspector(std::function<void(const std::string& error)> done) = 0;
    virtual bool inspectorOpen() const = 0;
    virtual void closeInspector() = 0;

    // Where shows are drawn: the scene's canvas. Called by the component
    // using the service at its start; nullptr when that scene goes.
    virtual void attach(Scene* scene) = 0;
    // Delivers what is due at this frame: answers, events, rewards.
    virtual void update() = 0;
    // The service's clock in seconds (the app-open ad's expiry counts on it).
    virtual double now() const = 0;

    // The test double's knobs, on the local service too: the headless
    // runner's script drives them.
    virtual void scriptLoad(AdFormat f, AdLoadAnswer answer) = 0;
    virtual void scriptShowFailure(AdFormat f, std::string error) = 0;
    virtual void scriptPaid(AdFormat f, std::string currency, long long value) = 0;
    virtual void scriptClick(AdFormat f) = 0;
    virtual void advanceClock(double seconds) = 0;
    virtual void setForeground(bool on) = 0;

    // The scene to return to when the consent dialog closes.
    int consentReturnScene = 0;

    // Writes an ads line to the game's log and keeps the last `kLogKept`
    // for the inspector, newest last.
    static constexpr size_t kLogKept = 12;
    void log(const std::string& line);
    const std::vector<std::string>& logLines() const { return logLines_; }

private:
    std::vector<std::string> logLines_;
};

// The runtime's ads service: the local one with default settings unless
// the program installed another first.
AdsService& adsService(Runtime& rt);
AdsService& adsService(Runtime& rt, const AdsSettings& settings);
void installAdsService(Runtime& rt, std::unique_ptr<AdsService> service);
std::unique_ptr<AdsService> makeLocalAds(Runtime& rt, AdsSettings settings = {});

}  // namespace fd
