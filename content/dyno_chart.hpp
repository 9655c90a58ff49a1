// The dyno chart of the upgrades view: the moped's pull over the engine
// speed range, one curve per gear, from the drive model (ride/dyno.hpp).
// Solid curves are the moped as the tune sliders stand; the lighter dashed
// ones are what it is compared with: the tune as the window opened, or,
// while an upgrade level is pointed at or was the last chosen, the moped
// now against the moped after that level.
//
// The chart "dynopanel" takes the place of the figures panel; a "Dyno"
// button on the figures and a "Figures" button on the chart swap them.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "ride/dyno.hpp"

namespace fd {

class Object;
class Scene;
class UiSlider;
class UpgradeButton;

class DynoChart : public Component {
public:
    static constexpr const char* kPanel = "dynopanel";
    static constexpr int kMostGears = 6;
    static constexpr int kYTicks = 4;

    // The window opened: the tune it has now is what the sliders are
    // compared with, and no upgrade is pointed at.
    void restart();
    // An upgrade level (0 motor, 1 rpm, 2 suspension, 3 turbo) was chosen.
    void chose(int upgrade);

    void onStart() override;
    void onUpdate(float dt) override;

    // What the chart shows now (for the tests and the window's texts).
    const DynoRun& shownRun() const { return shown_; }
    const DynoRun& comparedRun() const { return compared_; }
    int pointedUpgrade() const { return pointed_; }

private:
    // The set-up the drive sees, from the garage moped's slots and base
    // figures with the sliders at s1..s3; false when there is no moped.
    bool setupWith(const std::array<float, 3>& sliders, DynoMoped& out) const;
    bool storedSetup(DynoMoped& out) const;
    // Moped n's template drive, kept for the moped last asked for.
    const DynoMoped& templateOf(int moped) const;
    void findControls();
    void redraw();
    std::array<float, 3> sliderValues() const;

    std::array<Handle<UiSlider>, 3> sliders_;
    std::array<Handle<UpgradeButton>, 4> upgrades_;
    std::array<float, 3> lastSliders_{};
    DynoMoped opened_;  // the tune as the window opened
    bool haveOpened_ = false;
    int pointed_ = -1;  // the upgrade pointed at or last chosen, -1 none
    int pointedLevel_ = 0;
    DynoRun shown_, compared_;
    mutable DynoMoped template_;
    mutable int templateNumber_ = -1;
    std::string drawnKey_;
};

// Builds the chart panel beside `figures` (the figures panel) in the
// upgrades window, with the two swap buttons.
void buildDynoChart(Scene& scene, Object& window, Object& figures);

}  // namespace fd
