// The local ads service: house ads served with a latency and a fill rate,
// shown as full-screen overlays (a banner as a strip at the top) drawn with
// the game's UI over the attached scene. Time is the runtime's unscaled
// clock plus what a test skipped, so a paused game still counts down an ad.
#pragma once
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads.hpp"

namespace fd {

class Object;

class LocalAds : public AdsService {
public:
    LocalAds(Runtime& rt, AdsSettings settings);
    ~LocalAds() override;

    void setPauseWhileCovered(bool on) override { pauseWhileCovered_ = on; }
    void initialize(std::function<void()> done) override;
    bool initialized() const override { return initialized_; }
    void onAppState(std::function<void(bool)> listener) override { appState_ = std::move(listener); }

    void load(AdFormat f, const std::string& unitId, const AdRequest& request,
              std::function<void(Handle, const std::string&)> done) override;
    void subscribe(Handle ad, AdEvents events) override;
    bool canShow(Handle ad) const override;
    void show(Handle ad, std::function<void(double)> reward) override;
    void release(Handle ad) override;
    AdState state(AdFormat f) const override;

    void openInspector(std::function<void(const std::string&)> done) override;
    bool inspectorOpen() const override { return inspector_ != nullptr; }
    void closeInspector() override;

    void attach(Scene* scene) override;
    void update() override;

    void scriptLoad(AdFormat f, AdLoadAnswer answer) override;
    void scriptShowFailure(AdFormat f, std::string error) override;
    void scriptPaid(AdFormat f, std::string currency, long long value) override;
    void scriptClick(AdFormat f) override;
    void advanceClock(double seconds) override { skipped_ += seconds; }
    void setForeground(bool on) override;

    double now() const override;
    // The close button of the covering ad (its countdown has ended), and a
    // tap on the house ad's picture.
    void closeShown();
    void clickShown();
    // The last request's personalisation flag, as the inspector lists it.
    bool lastRequestPersonalised() const { return lastPersonalised_; }

private:
    struct Ad {
        AdFormat format;
        AdEvents events;
        bool shown = false;
        int promotion = 0;  // which house ad
    };
    struct Due {
        double at;
        long long order;
        std::function<void()> run;
    };
    void later(double delay, std::function<void()> run);
    void buildCover(Handle ad);
    void buildBanner(Handle ad);
    void dropCover(bool closedByPlayer);
    void dropBanner();
    void refreshCover();
    void refreshInspector();
    void buildInspector();
    Ad* find(Handle ad);
    const Ad* find(Handle ad) const;
    Handle latestOf(AdFormat f) const;

    Runtime& rt_;
    AdsSettings settings_;
    std::mt19937 fill_;
    Scene* scene_ = nullptr;
    bool pauseWhileCovered_ = false;
    bool initialized_ = false;
    bool foreground_ = true;
    bool lastPersonalised_ = false;
    double skipped_ = 0;
    long long order_ = 0;
    Handle next_ = 1;
    std::vector<Due> due_;
    std::map<Handle, Ad> ads_;
    int loading_[kAdFormatCount] = {};
    std::vector<AdLoadAnswer> scriptedLoads_[kAdFormatCount];
    std::vector<std::string> scriptedShowFailures_[kAdFormatCount];
    std::function<void(bool)> appState_;
    int promotions_ = 0;

    // The covering ad.
    Handle covering_ = 0;
    double coverEnds_ = 0;
    float scaleBefore_ = 1;
    std::function<void(double)> reward_;
    Object* cover_ = nullptr;
    // The banner on show.
    Handle banner_ = 0;
    Object* bannerStrip_ = nullptr;
    Object* inspector_ = nullptr;
};

}  // namespace fd
