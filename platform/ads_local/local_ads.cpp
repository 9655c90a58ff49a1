/*
 * Runs the ads service as a queue of timed actions: loads, shows and closes put their answers and
 * events into due_, and update runs those whose time has come. Ads live in ads_ under their
 * handles; covering_ names the one over the scene and banner_ the one in the strip. Queued events
 * keep a handle and look the ad up again when they run, so an ad released meanwhile gets none. A
 * scene must be attached before an ad can cover it, and without calls to update nothing queued is
 * delivered.
 */
#include "platform/ads_local/local_ads.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/ads_local/house_ads.hpp"

namespace fd {

const char* adFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
    }
    return "?";
}

const char* adStateName(AdState s) {
    switch (s) {
        case AdState::None: return "none";
        case AdState::Loading: return "loading";
        case AdState::Loaded: return "loaded";
        case AdState::Shown: return "shown";
    }
    return "?";
}

void AdsService::log(const std::string& line) {
    logLine(line);
    logLines_.push_back(line);
    if (logLines_.size() > kLogKept) logLines_.erase(logLines_.begin());
}

AdsService& adsService(Runtime& rt) {
    // Asked for every frame: the defaults are only worked out for a new one.
    if (AdsService* s = rt.service<AdsService>()) return *s;
    AdsSettings defaults;
    // A window draws its fills afresh every run, as a network would; a
    // headless run repeats the same ones (scripts choose theirs with the
    // runner's "ads" verb).
    if (rt.frontend() && rt.frontend()->windowed()) defaults.seed = std::random_device{}();
    return adsService(rt, defaults);
}

void installAdsService(Runtime& rt, std::unique_ptr<AdsService> service) {
    rt.setService<AdsService>(std::move(service));
}

AdsService& adsService(Runtime& rt, const AdsSettings& settings) {
    if (AdsService* s = rt.service<AdsService>()) return *s;
    return rt.setService<AdsService>(makeLocalAds(rt, settings));
}

std::unique_ptr<AdsService> makeLocalAds(Runtime& rt, AdsSettings settings) {
    return std::make_unique<LocalAds>(rt, settings);
}

namespace {
size_t slot(AdFormat f) { return static_cast<size_t>(f); }
bool isFullScreen(AdFormat f) { return f != AdFormat::Banner; }
bool isRewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }
}  // namespace

// The fill draws have a generator of their own, so one seed and one sequence of loads give the
// same answers.
LocalAds::LocalAds(Runtime& rt, AdsSettings settings) : rt_(rt), settings_(settings), fill_(settings.seed) {}

LocalAds::~LocalAds() = default;

double LocalAds::now() const { return rt_.time().realTime + skipped_; }

// Even a delay of 0 waits for update to run it, so a callback does not fire inside the call that
// caused it. order_ separates entries due at the same time.
void LocalAds::later(double delay, std::function<void()> run) {
    due_.push_back({now() + delay, order_++, std::move(run)});
}

void LocalAds::initialize(std::function<void()> done) {
    later(settings_.initSeconds, [this, done = std::move(done)] {
        // Set before done runs, so a load made from done is accepted.
        initialized_ = true;
        if (done) done();
    });
}

void LocalAds::load(AdFormat f, const std::string& unitId, const AdRequest& request,
                    std::function<void(Handle, const std::string&)> done) {
    lastPersonalised_ = request.personalised;
    // A count and not a flag, since loads of one format may overlap.
    ++loading_[slot(f)];
    AdLoadAnswer answer;
    // The answer is fixed at the request and only delivered after the latency, so an unscripted
    // load made before initialisation fails even if that completes meanwhile. A scripted answer
    // comes before every check and uses no random draw.
    if (!scriptedLoads_[slot(f)].empty()) {
        answer = scriptedLoads_[slot(f)].front();
        scriptedLoads_[slot(f)].erase(scriptedLoads_[slot(f)].begin());
    } else if (unitId.empty()) {
        answer = {AdLoadAnswer::Error, "Invalid ad unit id."};
    } else if (!initialized_) {
        answer = {AdLoadAnswer::Error, "The ads service is not initialised yet."};
    } else {
        std::uniform_real_distribution<double> draw(0, 1);
        // The draw lies from 0 up to but not including 1: at a rate of 0.9 a draw of 0.95 gives no
        // ad, a rate of 1 always fills and 0 never does.
        if (draw(fill_) >= settings_.fillRate) answer = {AdLoadAnswer::NoFill, ""};
    }
    later(settings_.latencySeconds, [this, f, answer, done = std::move(done)] {
        --loading_[slot(f)];
        if (answer.kind != AdLoadAnswer::Fill) {
            if (done) done(0, answer.kind == AdLoadAnswer::Error ? answer.error : std::string());
            return;
        }
        const Handle h = next_++;
        ads_[h] = Ad{f, {}, false, promotions_++};
        if (f == AdFormat::Banner) buildBanner(h);
        if (done) done(h, "");
    });
}

LocalAds::Ad* LocalAds::find(Handle ad) {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

const LocalAds::Ad* LocalAds::find(Handle ad) const {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

void LocalAds::subscribe(Handle ad, AdEvents events) {
    if (Ad* a = find(ad)) {
        a->events = std::move(events);
        // A banner on show counts its impression once someone listens.
        if (a->format == AdFormat::Banner && banner_ == ad)
            later(0, [this, ad] {
                if (Ad* b = find(ad); b && b->events.impression) b->events.impression();
            });
    }
}

// A true answer is no promise: show can still fail for want of a scene or through a scripted
// failure.
bool LocalAds::canShow(Handle ad) const {
    const Ad* a = find(ad);
    return a && !a->shown && isFullScreen(a->format) && covering_ == 0;
}

// An unknown handle or a banner is ignored without an event; the other refusals reach failedToShow
// through the queue. A scripted failure is used up first, even when the ad could be shown.
void LocalAds::show(Handle ad, std::function<void(double)> reward) {
    Ad* a = find(ad);
    if (!a || !isFullScreen(a->format)) return;
    auto& failures = scriptedShowFailures_[slot(a->format)];
    std::string error;
    if (!failures.empty()) {
        error = failures.front();
        failures.erase(failures.begin());
    } else if (a->shown) {
        error = "The ad has already been shown.";
    } else if (covering_ != 0) {
        error = "Another ad is on show.";
    } else if (!scene_) {
        error = "There is no screen to show the ad on.";
    }
    if (!error.empty()) {
        later(0, [this, ad, error] {
            if (Ad* b = find(ad); b && b->events.failedToShow) b->events.failedToShow(error);
        });
        return;
    }
    a->shown = true;
    covering_ = ad;
    // Set before buildCover, whose first refresh already works out the countdown from it.
    coverEnds_ = now() + settings_.countdownSeconds;
    reward_ = std::move(reward);
    if (pauseWhileCovered_) {
        scaleBefore_ = rt_.time().timeScale;
        rt_.time().timeScale = 0;
    }
    buildCover(ad);
    later(0, [this, ad] {
        if (Ad* b = find(ad)) {
            if (b->events.opened) b->events.opened();
            if (b->events.impression) b->events.impression();
        }
    });
}

void LocalAds::closeShown() {
    if (covering_ == 0 || now() < coverEnds_) return;  // the countdown runs first
    dropCover(true);
}

void LocalAds::clickShown() {
    if (covering_ == 0) return;
    const Handle ad = covering_;
    later(0, [this, ad] {
        if (Ad* b = find(ad); b && b->events.click) b->events.click();
    });
}

void LocalAds::dropCover(bool closedByPlayer) {
    const Handle ad = covering_;
    if (ad == 0) return;
    // Cleared before the queued events run, so the closed handler may show the next ad.
    covering_ = 0;
    if (cover_ && scene_) scene_->remove(cover_);
    cover_ = nullptr;
    if (pauseWhileCovered_) rt_.time().timeScale = scaleBefore_;
    Ad* a = find(ad);
    if (!a) return;
    // A rewarded format pays only when it was watched to the end.
    if (closedByPlayer && isRewarded(a->format) && reward_) {
        // Queued before the closed event, so the reward arrives first. The callback moves into the
        // queue entry, so it is paid even if the ad is released meanwhile.
        auto pay = std::move(reward_);
        later(0, [pay] { pay(1); });
    }
    reward_ = nullptr;
    later(0, [this, ad] {
        if (Ad* b = find(ad); b && b->events.closed) b->events.closed();
    });
}

// Releasing an ad on show takes its cover away unpaid. The closed event queued by dropCover then
// finds no ad, since the entry is erased here before the queue runs.
void LocalAds::release(Handle ad) {
    if (ad == covering_) dropCover(false);
    if (ad == banner_) dropBanner();
    ads_.erase(ad);
}

LocalAds::Handle LocalAds::latestOf(AdFormat f) const {
    Handle found = 0;
    // The last match wins, which is the newest one as long as ads_ runs in rising handle order.
    for (const auto& [h, a] : ads_)
        if (a.format == f) found = h;
    return found;
}

AdState LocalAds::state(AdFormat f) const {
    // A pending load outranks an ad in hand: with one loaded and the next requested, the format
    // reads as loading.
    if (loading_[slot(f)] > 0) return AdState::Loading;
    const Handle h = latestOf(f);
    if (h == 0) return AdState::None;
    return find(h)->shown || h == banner_ ? AdState::Shown : AdState::Loaded;
}

void LocalAds::openInspector(std::function<void(const std::string&)> done) {
    std::string error;
    if (!scene_) error = "There is no screen to show the inspector on.";
    else if (!inspector_) buildInspector();
    later(0, [done = std::move(done), error] {
        if (done) done(error);
    });
}

void LocalAds::closeInspector() {
    if (inspector_ && scene_) scene_->remove(inspector_);
    inspector_ = nullptr;
}

void LocalAds::attach(Scene* scene) {
    if (scene == scene_) return;
    if (scene_) {
        // The scene's objects go with it; an ad on show counts as closed
        // unwatched, and the game runs again.
        if (covering_ != 0 && pauseWhileCovered_) rt_.time().timeScale = scaleBefore_;
        // No closed event and no reward follow here; the ad's entry stays in ads_ until it is
        // released.
        covering_ = 0;
        reward_ = nullptr;
        banner_ = 0;
    }
    cover_ = bannerStrip_ = inspector_ = nullptr;
    scene_ = scene;
}

void LocalAds::setForeground(bool on) {
    if (on == foreground_) return;
    foreground_ = on;
    later(0, [this, on] {
        if (appState_) appState_(on);
    });
}

void LocalAds::update() {
    setForeground(rt_.controls().windowFocused());
    // Read once, so all rounds use the same limit. An action that a callback queues without delay
    // can join the next round; after eight rounds the rest wait for the next update.
    const double t = now();
    // Answers run in the order they fell due; what they schedule for now
    // runs in the same update.
    for (int round = 0; round < 8; ++round) {
        std::vector<Due> ready;
        // Due entries are moved out before they run, because their callbacks may add to due_
        // through later. Entries not yet due stay in front.
        auto split = std::stable_partition(due_.begin(), due_.end(), [t](const Due& d) { return d.at > t; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(due_.end()));
        due_.erase(split, due_.end());
        if (ready.empty()) break;
        std::sort(ready.begin(), ready.end(),
                  [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
        for (Due& d : ready) d.run();
    }
    // Refreshed after the callbacks, so the screens show the state those left.
    refreshCover();
    refreshInspector();
}

// Scripted answers queue up: each load of the format takes one, first in, first out.
void LocalAds::scriptLoad(AdFormat f, AdLoadAnswer answer) { scriptedLoads_[slot(f)].push_back(std::move(answer)); }

void LocalAds::scriptShowFailure(AdFormat f, std::string error) {
    scriptedShowFailures_[slot(f)].push_back(std::move(error));
}

void LocalAds::scriptPaid(AdFormat f, std::string currency, long long value) {
    // The ad is picked now and not at delivery; with none of that format the handle is 0 and
    // nothing is sent.
    const Handle h = latestOf(f);
    later(0, [this, h, currency = std::move(currency), value] {
        if (Ad* a = find(h); a && a->events.paid) a->events.paid(currency, value);
    });
}

void LocalAds::scriptClick(AdFormat f) {
    const Handle h = latestOf(f);
    later(0, [this, h] {
        if (Ad* a = find(h); a && a->events.click) a->events.click();
    });
}

}  // namespace fd
