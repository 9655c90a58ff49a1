// The game's ad placements, on the scene object "reklaami": the banner, the
// interstitial, the rewarded ad, the rewarded interstitial and the app-open
// ad of the ads service, every event's log line, the garage's reward, the
// ad inspector and the consent dialog.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "platform/ads.hpp"

namespace fd {

class AdPlacements : public Component {
public:
    using Handle = AdsService::Handle;
    static constexpr double kAppOpenTimeout = 4 * 3600.0;  // a loaded app-open ad may be shown this long
    static constexpr int kGarageReward = 20000;

    // Settings: one ad unit per format and the keyword every request carries.
    std::string bannerUnit = "house-banner-test";
    std::string interstitialUnit = "house-interstitial";
    std::string rewardedUnit = "house-rewarded";
    std::string rewardedInterstitialUnit = "house-rewarded-interstitial-test";
    std::string appOpenUnit = "house-app-open-test";
    std::string keyword = "mopeds drag racing";

    Handle appOpenAd = 0, bannerView = 0, interstitialAd = 0, rewardedAd = 0, rewardedInterstitialAd = 0;
    double appOpenExpireTime = 0;  // on the ads service's clock
    int coins = 0;                 // the working copy during a reward

    // Hooks the scene may attach.
    std::function<void()> OnAdLoadedEvent, OnAdOpeningEvent, OnAdClosedEvent;
    std::function<void(const std::string&)> OnAdFailedToLoadEvent, OnAdFailedToShowEvent;
    std::function<void()> OnUserEarnedRewardEvent;

    // ---- operations by name ----
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    void OpenAdInspector();
    void LoadConsentScene();
    void annapalkka();  // the reward step

    void onStart() override;
    void onUpdate(float dt) override;
    void onRemoved() override;
    bool invoke(std::string_view op) override;

private:
    AdsService& ads();
    void log(const std::string& line);
    AdRequest request() const;
    // Runs `fn` only while this component lives (the service outlives it).
    std::function<void()> guarded(std::function<void()> fn);
    template <class... A>
    std::function<void(A...)> guarded(std::function<void(A...)> fn);
    void loadFullScreen(AdFormat f, const std::string& unit, const char* name, const char* loadedLine,
                        const char* openedLine, const char* closedLine, std::function<void(Handle)> keep);
    void fullScreenEvents(Handle ad, const std::string& sentence, const std::string& openedLine,
                          const std::string& closedLine);
    std::shared_ptr<int> alive_ = std::make_shared<int>(1);
};

}  // namespace fd
