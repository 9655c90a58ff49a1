/*
 * Loads, shows and releases the ads of five formats through the ads service and pays out the
 * garage reward. Each format keeps one handle, where 0 means no ad; a load fills it from a
 * callback, a show reads it, and a release puts it back to 0. The full-screen formats share one
 * load path and one set of event listeners, while the banner wires its own. Callbacks handed to
 * the service pass through a guard that silences them once the component is removed. Nothing is
 * requested at start until the service reports that it is initialized.
 */
#include "ads/ad_placements.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// With "Banner ad received a paid event.", "EUR" and 1500 the line reads "Banner ad received a
// paid event. (currency: EUR, value: 1500".
std::string paidLine(const char* sentence, const std::string& currency, long long value) {
    // The line has no closing parenthesis: the log readers expect it so.
    return std::string(sentence) + " (currency: " + currency + ", value: " + std::to_string(value);
}

std::string amountText(double amount) {
    // Whole amounts lose their decimals: 10.0 gives "10", while 2.5 gives "2.500000". The 1e15
    // bound keeps the cast within long long; larger values, infinity and NaN take the line below.
    if (std::floor(amount) == amount && std::fabs(amount) < 1e15) return std::to_string(static_cast<long long>(amount));
    return std::to_string(amount);
}

}  // namespace

bool AdPlacements::invoke(std::string_view op) {
    // This operation returns a bool, unlike the void ones in the table, so it is matched by hand.
    // Its answer is dropped; true only says that the name was known.
    if (op == "IsAppOpenAdAvailable") {
        (void)IsAppOpenAdAvailable();
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"RequestBannerAd", &AdPlacements::RequestBannerAd},
                              {"DestroyBannerAd", &AdPlacements::DestroyBannerAd},
                              {"RequestAndLoadInterstitialAd", &AdPlacements::RequestAndLoadInterstitialAd},
                              {"ShowInterstitialAd", &AdPlacements::ShowInterstitialAd},
                              {"DestroyInterstitialAd", &AdPlacements::DestroyInterstitialAd},
                              {"RequestAndLoadRewardedAd", &AdPlacements::RequestAndLoadRewardedAd},
                              {"ShowRewardedAd", &AdPlacements::ShowRewardedAd},
                              {"RequestAndLoadRewardedInterstitialAd", &AdPlacements::RequestAndLoadRewardedInterstitialAd},
                              {"ShowRewardedInterstitialAd", &AdPlacements::ShowRewardedInterstitialAd},
                              {"RequestAndLoadAppOpenAd", &AdPlacements::RequestAndLoadAppOpenAd},
                              {"ShowAppOpenAd", &AdPlacements::ShowAppOpenAd},
                              {"DestroyAppOpenAd", &AdPlacements::DestroyAppOpenAd},
                              {"OpenAdInspector", &AdPlacements::OpenAdInspector},
                              {"LoadConsentScene", &AdPlacements::LoadConsentScene},
                              {"annapalkka", &AdPlacements::annapalkka}});
}

AdsService& AdPlacements::ads() { return adsService(runtime()); }

void AdPlacements::log(const std::string& line) { ads().log(line); }

AdRequest AdPlacements::request() const {
    // Only a stored 1 asks for personalised ads. The store is read for every request, so a changed
    // choice counts from the next load on.
    return {keyword, keys::adsPersonalised.get(runtime().store()) == 1};
}

std::function<void()> AdPlacements::guarded(std::function<void()> fn) {
    // The callback holds a weak reference, so it does not prolong the life of alive_. Once
    // onRemoved resets that pointer, lock() gives null and fn is not run, so its captured `this`
    // is not touched.
    std::weak_ptr<int> alive = alive_;
    return [alive, fn = std::move(fn)] {
        if (alive.lock() && fn) fn();
    };
}

template <class... A>
std::function<void(A...)> AdPlacements::guarded(std::function<void(A...)> fn) {
    // The same guard for callbacks with arguments. A... cannot be deduced from a bare lambda,
    // which is why callers wrap theirs in a std::function first.
    std::weak_ptr<int> alive = alive_;
    return [alive, fn = std::move(fn)](A... args) {
        if (alive.lock() && fn) fn(args...);
    };
}

void AdPlacements::onStart() {
    AdsService& s = ads();
    s.setPauseWhileCovered(true);
    s.attach(&scene());
    // The first loads wait in this callback. Only the interstitial and the rewarded ad are loaded
    // ahead; the other formats load when their operation is called.
    s.initialize(guarded([this] {
        log("Initialization complete.");
        RequestAndLoadInterstitialAd();
        RequestAndLoadRewardedAd();
    }));
    s.onAppState(guarded(std::function<void(bool)>([this](bool foreground) {
        log(std::string("App State is ") + (foreground ? "Foreground" : "Background"));
        // Runs at each reported return to the foreground, and does nothing unless a loaded
        // app-open ad is still within its time.
        if (foreground) ShowAppOpenAd();
    })));
}

void AdPlacements::onUpdate(float) { ads().update(); }

void AdPlacements::onRemoved() {
    // Must come first: from here on every guarded callback is inert, including any that would
    // arrive during the releases below.
    alive_.reset();
    // The service is looked up as a pointer and checked, so removal also works when the runtime
    // has none.
    if (AdsService* s = runtime().service<AdsService>()) {
        for (Handle h : {appOpenAd, bannerView, interstitialAd, rewardedAd, rewardedInterstitialAd})
            if (h) s->release(h);
        s->attach(nullptr);
    }
}

// A full-screen format's load: its failure lines, its loaded line, then
// `keep` takes the ad and the ad's events are listened to.
void AdPlacements::loadFullScreen(AdFormat f, const std::string& unit, const char* name, const char* loadedLine,
                                  const char* openedLine, const char* closedLine, std::function<void(Handle)> keep) {
    // The names and lines are copied into strings because the answer may come after this call has
    // returned. The handle is stored only through `keep`, so each format decides what happens to
    // an older ad.
    ads().load(f, unit, request(),
               guarded(std::function<void(Handle, const std::string&)>(
                   [this, name = std::string(name), loadedLine = std::string(loadedLine),
                    openedLine = std::string(openedLine), closedLine = std::string(closedLine),
                    keep = std::move(keep)](Handle ad, const std::string& error) {
                       // A zero handle means the load failed. `keep` is not called then, so a
                       // rewarded ad loaded earlier stays usable after a failed reload.
                       if (!ad) {
                           log(error.empty() ? name + " failed to load." : name + " failed to load with error: " + error);
                           return;
                       }
                       log(loadedLine);
                       keep(ad);
                       fullScreenEvents(ad, name, openedLine, closedLine);
                   })));
}

// The events every full-screen format shares. A paid event is the
// network's revenue report: it is logged, and never pays the player a
// second reward.
void AdPlacements::fullScreenEvents(Handle ad, const std::string& sentence, const std::string& openedLine,
                                    const std::string& closedLine) {
    const std::string name = sentence;
    AdEvents e;
    // The opening and closing hooks are shared with the banner, so a listener cannot tell from
    // them which format raised the event.
    e.opened = guarded([this, line = openedLine] {
        log(line);
        if (OnAdOpeningEvent) OnAdOpeningEvent();
    });
    e.closed = guarded([this, line = closedLine] {
        log(line);
        if (OnAdClosedEvent) OnAdClosedEvent();
    });
    e.impression = guarded([this, name] { log(name + " recorded an impression."); });
    e.click = guarded([this, name] { log(name + " recorded a click."); });
    e.failedToShow = guarded(std::function<void(const std::string&)>(
        [this, name](const std::string& error) { log(name + " failed to show with error: " + error); }));
    e.paid = guarded(std::function<void(const std::string&, long long)>(
        [this, name](const std::string& currency, long long value) {
            log(paidLine((name + " received a paid event.").c_str(), currency, value));
        }));
    ads().subscribe(ad, std::move(e));
}

void AdPlacements::RequestBannerAd() {
    log("Requesting Banner ad.");
    // The old banner is released before the request, so no banner is held while the new one loads
    // or if that load fails.
    if (bannerView) DestroyBannerAd();
    ads().load(AdFormat::Banner, bannerUnit, request(),
               guarded(std::function<void(Handle, const std::string&)>([this](Handle ad, const std::string& error) {
                   if (!ad) {
                       log("Banner ad failed to load with error: " + (error.empty() ? std::string("No fill.") : error));
                       // The hook receives the error as it came, possibly empty; "No fill." is put
                       // in only for the log.
                       if (OnAdFailedToLoadEvent) OnAdFailedToLoadEvent(error);
                       return;
                   }
                   bannerView = ad;
                   AdEvents e;
                   e.opened = guarded([this] {
                       log("Banner ad opening.");
                       if (OnAdOpeningEvent) OnAdOpeningEvent();
                   });
                   e.closed = guarded([this] {
                       log("Banner ad closed.");
                       if (OnAdClosedEvent) OnAdClosedEvent();
                   });
                   e.impression = guarded([this] { log("Banner ad recorded an impression."); });
                   e.click = guarded([this] { log("Banner ad recorded a click."); });
                   e.paid = guarded(std::function<void(const std::string&, long long)>(
                       [this](const std::string& currency, long long value) {
                           log(paidLine("Banner ad received a paid event.", currency, value));
                       }));
                   // The listeners are attached before OnAdLoadedEvent runs, so a hook that acts
                   // on the banner at once finds its events already connected.
                   ads().subscribe(ad, std::move(e));
                   log("Banner ad loaded.");
                   if (OnAdLoadedEvent) OnAdLoadedEvent();
               })));
}

void AdPlacements::DestroyBannerAd() {
    if (!bannerView) return;
    ads().release(bannerView);
    // Clearing the handle makes a second call a no-op and keeps onRemoved from releasing the same
    // ad again.
    bannerView = 0;
}

void AdPlacements::RequestAndLoadInterstitialAd() {
    log("Requesting Interstitial ad.");
    // Unlike the rewarded formats, the old ad goes before the request, so a failed load leaves
    // none to show.
    DestroyInterstitialAd();
    loadFullScreen(AdFormat::Interstitial, interstitialUnit, "Interstitial ad", "Interstitial ad loaded.",
                   "Interstitial ad opening.", "Interstitial ad closed.", [this](Handle ad) { interstitialAd = ad; });
}

void AdPlacements::ShowInterstitialAd() {
    // The handle is tested first, so the service is not asked about handle 0.
    if (interstitialAd && ads().canShow(interstitialAd)) ads().show(interstitialAd);
    else log("Interstitial ad is not ready yet.");
}

void AdPlacements::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    ads().release(interstitialAd);
    interstitialAd = 0;
}

void AdPlacements::RequestAndLoadRewardedAd() {
    log("Requesting Rewarded ad.");
    loadFullScreen(AdFormat::Rewarded, rewardedUnit, "Rewarded ad", "Rewarded ad loaded.", "Rewarded ad opening.",
                   "Rewarded ad closed.", [this](Handle ad) {
                       // A rewarded ad loaded over an older one replaces it.
                       if (rewardedAd && rewardedAd != ad) ads().release(rewardedAd);
                       // The previous ad could be shown up to this point, since it is released
                       // only when its successor has arrived.
                       rewardedAd = ad;
                   });
}

void AdPlacements::ShowRewardedAd() {
    if (!rewardedAd) {
        log("Rewarded ad is not ready yet.");
        return;
    }
    // The coins are paid from the reward callback, not on closing. The network's amount is only
    // logged; annapalkka pays its own fixed sum, after the hook has run.
    ads().show(rewardedAd, guarded(std::function<void(double)>([this](double amount) {
                   log("Rewarded ad granted a reward: " + amountText(amount));
                   if (OnUserEarnedRewardEvent) OnUserEarnedRewardEvent();
                   annapalkka();
               })));
}

void AdPlacements::RequestAndLoadRewardedInterstitialAd() {
    log("Requesting Rewarded Interstitial ad.");
    loadFullScreen(AdFormat::RewardedInterstitial, rewardedInterstitialUnit, "Rewarded interstitial ad",
                   "Rewarded interstitial ad loaded.", "Rewarded interstitial ad opening.",
                   "Rewarded interstitial ad closed.", [this](Handle ad) {
                       if (rewardedInterstitialAd && rewardedInterstitialAd != ad) ads().release(rewardedInterstitialAd);
                       rewardedInterstitialAd = ad;
                   });
}

void AdPlacements::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd || !ads().canShow(rewardedInterstitialAd)) {
        log("Rewarded interstitial ad is not ready yet.");
        return;
    }
    // The reward of this format is logged and changes no coins.
    ads().show(rewardedInterstitialAd, guarded(std::function<void(double)>([this](double amount) {
                   log("Rewarded interstitial granded a reward: " + amountText(amount));
               })));
}

void AdPlacements::RequestAndLoadAppOpenAd() {
    log("Requesting App Open ad.");
    DestroyAppOpenAd();
    loadFullScreen(AdFormat::AppOpen, appOpenUnit, "App open ad", "App Open ad loaded. Please background the app and return.",
                   "App open ad opened.", "App open ad closed.", [this](Handle ad) {
                       appOpenAd = ad;
                       // The limit counts from the moment of loading, not of the request. Loaded
                       // at 100 on the service's clock, the ad expires at 100 + 14400 = 14500.
                       appOpenExpireTime = ads().now() + kAppOpenTimeout;
                   });
}

bool AdPlacements::IsAppOpenAdAvailable() const {
    AdsService& s = adsService(runtime());
    // The comparison is strict: at exactly the expiry time the ad no longer counts as available.
    return appOpenAd && s.canShow(appOpenAd) && s.now() < appOpenExpireTime;
}

void AdPlacements::ShowAppOpenAd() {
    // Stays silent when there is no ad, as this runs at every return to the foreground.
    if (IsAppOpenAdAvailable()) ads().show(appOpenAd);
}

void AdPlacements::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    ads().release(appOpenAd);
    appOpenAd = 0;
}

void AdPlacements::OpenAdInspector() {
    log("Opening Ad inspector.");
    // An empty error string is the sign of success.
    ads().openInspector(guarded(std::function<void(const std::string&)>([this](const std::string& error) {
        log(error.empty() ? "Ad inspector opened successfully." : "Ad inspector failed to open with error: " + error);
    })));
}

void AdPlacements::LoadConsentScene() {
    // Must be set before the scene changes: the consent dialog reads it from the service to find
    // its way back.
    ads().consentReturnScene = scene().index();
    runtime().loadScene(scenes::kConsent);
}

void AdPlacements::annapalkka() {
    // Coins are paid in the garage only; in other scenes the call just writes the log line at the
    // end.
    if (scene().index() == scenes::kGarage) {
        log("antoipalkan");
        Store& store = runtime().store();
        // Added in 64 bits and then capped, so a nearly full purse cannot overflow: 5000 becomes
        // 25000, while 2147480000 + 20000 stops at 2147483647.
        const int64_t total = static_cast<int64_t>(keys::coins.get(store)) + kGarageReward;
        coins = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
        // Lives to the end of this block, so it spans both the coin write and the video count.
        Store::Batch batch(store);
        keys::coins.set(store, coins);
        // The statistic of reward videos watched to the end.
        keys::videoRecord.set(store, keys::videoRecord.get(store) + 1);
        // The counter on screen is written directly so that it matches the stored sum; a scene
        // without it is still paid.
        if (Object* counter = scene().find(names::kCoinCounter))
            if (auto* t = counter->get<UiText>()) t->text = std::to_string(coins);
        // The button is moved far away, not removed, so the object can still be found in the
        // scene.
        if (Object* offer = scene().find(names::kGarageAdButton)) offer->setPosition({9999, 9999, 9999});
    }
    log("antoipalkan");
}

}  // namespace fd
