/*
 * Draws the moped's pull in each gear against engine speed for two set-ups, one solid and one
 * dashed, in a panel that trades places with the figures panel. buildDynoChart makes the panel and
 * its named children, and DynoChart later finds them by those names. restart takes the stored
 * set-up as the one to compare with; onUpdate then follows the sliders and upgrade buttons while
 * the chart is on screen. redraw turns their state into two set-ups, runs the dyno on both and
 * refills the plot, but only when the key of inputs and caption has changed.
 */
#include "content/dyno_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/menu_style.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/moped_figures.hpp"
#include "garage/upgrade_button.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_setting.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

using namespace menu_style;

// Indexed by UpgradeButton::isrpm, 0 to 3, as is upgrades_, so the order must stay the same as the
// buttons' numbers.
const char* const kUpgradeNames[4] = {"Motor", "Rpm", "Suspension", "Turbo"};
const char* const kGearNames[DynoChart::kMostGears] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
// Names and colours are indexed by the gear number less one. The curves clamp higher gears to the
// last colour.
constexpr Color kGearColors[DynoChart::kMostGears] = {
    {1, 0.72f, 0.12f, 1}, {0.3f, 0.8f, 1, 1}, {0.45f, 0.95f, 0.4f, 1},
    {1, 0.45f, 0.6f, 1},  {0.75f, 0.6f, 1, 1}, {0.95f, 0.95f, 0.95f, 1}};
constexpr Color kGrid{1, 1, 1, 0.14f};
constexpr float kMostRPM = 6000;  // the chart's right edge
constexpr int kDashPoints = 5;    // points of one dash of the compared curves

// The plot's place inside the 360 x 400 panel.
constexpr Vec2 kPlotAt{12, 22};
// kPlotAt is the plot's centre, so its left edge is at 12 - 140 = -128 and its bottom at 22 - 100
// = -78.
constexpr Vec2 kPlotSize{280, 200};

Color lighter(Color c) { return {c.r + (1 - c.r) * 0.55f, c.g + (1 - c.g) * 0.55f, c.b + (1 - c.b) * 0.55f, 0.8f}; }

// A step for the pull axis (in kN) that gives at most `ticks` steps up to `top`.
float axisStep(float top, int ticks) {
    // Tries 0.1, 0.2, 0.5, 1, 2, 5 and so on, and takes the first that is large enough. For a top
    // of 1.3 and 4 ticks, 0.2 would need 6.5 steps and 0.5 needs 2.6, so the result is 0.5. `top`
    // must be finite and `ticks` above zero for the search to end.
    for (float decade = 0.1f;; decade *= 10)
        for (float m : {1.0f, 2.0f, 5.0f})
            if (top / (m * decade) <= static_cast<float>(ticks)) return m * decade;
}

std::string kiloNewtons(float kn) {
    if (std::fabs(kn) < 1e-3f) kn = 0;  // no "-0"
    char buf[32];
    // Whole values are written without decimals, "2", and others with one, "0.5". One is enough
    // because axisStep gives no step below 0.1.
    std::snprintf(buf, sizeof buf, std::fabs(kn - std::round(kn)) < 1e-3f ? "%.0f" : "%.1f", kn);
    return buf;
}

void append(std::string& key, float v) {
    // std::to_string writes six decimals, so a smaller change may leave the key as it was and
    // cause no redraw.
    key += std::to_string(v);
    key += ';';
}

// Whatever changes a curve has to be part of this key. An input added to DynoMoped but not here
// would leave the old curves standing.
std::string setupKey(const DynoMoped& m) {
    std::string key;
    for (float g : m.gears) append(key, g);
    for (float v : {m.wheelRadius, m.idleRPM, static_cast<float>(m.wheelieBase), static_cast<float>(m.speedFigure),
                    static_cast<float>(m.accelerationFigure), static_cast<float>(m.gripFigure)})
        append(key, v);
    return key;
}

// The moped template's drive: its gears and rear wheel; the drive's own
// defaults for a number without a model.
DynoMoped templateDrive(int moped) {
    BikeDefinition d;
    mopedBikeDefinition(moped, d);
    DynoMoped m;
    m.gears = d.setting.gears;
    m.wheelRadius = d.wheels.setting.Radius;
    m.idleRPM = d.setting.idleRPM;
    m.wheelieBase = d.wheelieBase;
    return m;
}

// Tells the chart which upgrade level was chosen, after the level's own
// button has taken the press.
class UpgradeChoice : public Component {
public:
    UpgradeChoice(DynoChart& chart, int upgrade) : chart_(&chart), upgrade_(upgrade) {}
    bool invoke(std::string_view op) override {
        // The click is only noted here; the chart picks up the change in its next update.
        if (op == "click")
            if (DynoChart* c = chart_.get()) c->chose(upgrade_);
        return false;  // the level's button answers the press
    }

private:
    // The button is not part of the chart, so the chart is held by a handle and looked up at the
    // click. If it is gone, nothing is noted.
    Handle<DynoChart> chart_;
    int upgrade_;
};

}  // namespace

// ---- the set-ups ----

std::array<float, 3> DynoChart::sliderValues() const {
    // A slider that is missing or stands at exactly 0 counts as 1: positions 0 and 0.4 with no
    // third slider give {1, 0.4, 1}.
    std::array<float, 3> v{1, 1, 1};
    for (size_t i = 0; i < 3; ++i)
        if (UiSlider* s = sliders_[i].get()) v[i] = s->value() == 0.0f ? 1.0f : s->value();
    return v;
}

// Works the figures out for the given slider values, where storedSetup reads saved ones, so the
// chart can follow a slider as it moves. Without the garage moped or its figures it returns false
// and leaves `out` alone.
bool DynoChart::setupWith(const std::array<float, 3>& sliders, DynoMoped& out) const {
    Object* garage = scene().find(names::kGarageMoped);
    const MopedFigures* figures = garage ? garage->get<MopedFigures>() : nullptr;
    if (!figures) return false;
    const MopedFigures::Figures f = figures->figuresWith(sliders[0], sliders[1], sliders[2]);
    out = templateOf(keys::mopedInUse.get(runtime().store()));
    out.speedFigure = f.speed;
    out.accelerationFigure = f.acc;
    out.gripFigure = f.grip;
    return true;
}

// Keeps the last template, since redraw asks for it in each update and the moped rarely changes.
// The reference is to that kept copy, which a call with another number overwrites, so callers copy
// it before they put their figures in.
const DynoMoped& DynoChart::templateOf(int moped) const {
    if (moped != templateNumber_) {
        template_ = templateDrive(moped);
        templateNumber_ = moped;
    }
    return template_;
}

// Fails for a moped number of 0 or less. redraw then has no opening set-up and compares the
// present tune with itself.
bool DynoChart::storedSetup(DynoMoped& out) const {
    Store& st = runtime().store();
    if (keys::mopedInUse.get(st) <= 0) return false;
    out = templateOf(keys::mopedInUse.get(st));
    out.speedFigure = keys::speedFigure.get(st);
    out.accelerationFigure = keys::accelerationFigure.get(st);
    out.gripFigure = keys::gripFigure.get(st);
    return true;
}

// ---- following the window ----

void DynoChart::findControls() {
    // The controls are searched for in the whole window, since they lie outside this panel.
    // Running this again is harmless: known buttons are skipped.
    Object* window = object().parent();
    if (!window) return;
    std::vector<UiSlider*> sliders;
    window->getAllInChildren(sliders);
    for (UiSlider* s : sliders)
        for (size_t i = 0; i < 3; ++i)
            if (s->object().name() == names::kTuneSliders[i]) sliders_[i] = s;
    std::vector<UpgradeButton*> upgrades;
    window->getAllInChildren(upgrades);
    for (UpgradeButton* u : upgrades) {
        // The range is tested before the number is used as an index; a button with another number
        // is ignored.
        if (u->isrpm < 0 || u->isrpm > 3 || upgrades_[static_cast<size_t>(u->isrpm)] == u) continue;
        upgrades_[static_cast<size_t>(u->isrpm)] = u;
        // A second UpgradeChoice on the same button would report each click twice.
        if (!u->object().get<UpgradeChoice>()) u->object().add<UpgradeChoice>(*this, u->isrpm);
    }
}

void DynoChart::onStart() { findControls(); }

void DynoChart::restart() {
    // The sliders must be found before their values are read below, as one not yet found would
    // read as 1.
    findControls();
    haveOpened_ = storedSetup(opened_);
    pointed_ = -1;
    lastSliders_ = sliderValues();
    // With an empty key the next redraw cannot match and draws again, even for unchanged inputs.
    drawnKey_.clear();
}

// `upgrade` must be 0 to 3, as it is used as an index without a check.
void DynoChart::chose(int upgrade) {
    pointed_ = upgrade;
    if (UpgradeButton* u = upgrades_[static_cast<size_t>(upgrade)].get()) pointedLevel_ = u->level;
}

void DynoChart::onUpdate(float) {
    // Only while the chart is on screen.
    if (object().localPosition() == kOutOfView || !object().parent() || object().parent()->localPosition() != Vec3{})
        return;
    for (size_t u = 0; u < upgrades_.size(); ++u) {
        UpgradeButton* b = upgrades_[u].get();
        if (!b) continue;
        const UiButton* press = b->object().get<UiButton>();
        // Holding a button selects its upgrade before the click is complete. The selected one is
        // read again in later updates, so the caption moves on when its level changes: level 3
        // announces level 4, and level 4 then announces level 5.
        if (press && press->held()) chose(static_cast<int>(u));
        else if (pointed_ == static_cast<int>(u)) pointedLevel_ = b->level;
    }
    const std::array<float, 3> sliders = sliderValues();
    if (sliders != lastSliders_) {
        // A moved slider: the chart is about the tune again.
        lastSliders_ = sliders;
        // This comes after the buttons, so a slider moved in the same update wins over a held
        // button.
        pointed_ = -1;
    }
    // Called in each update while on screen; the key test inside keeps that cheap.
    redraw();
}

// ---- drawing ----

void DynoChart::redraw() {
    DynoMoped now;
    if (!setupWith(lastSliders_, now)) return;
    DynoMoped shown = now, compared = haveOpened_ ? opened_ : now;
    std::string caption;
    if (pointed_ >= 0) {
        const char* name = kUpgradeNames[pointed_];
        // The upgrade levels are not among the drive's inputs: the moped
        // after the next level pulls exactly as it does now.
        compared = now;
        shown = now;
        caption = pointedLevel_ >= 10
                      ? std::string(name) + " is at its top level. The levels leave the pull as it is."
                      : std::string("Solid: after ") + name + " level " + std::to_string(pointedLevel_ + 1) +
                            ", dashed: now. The levels leave the pull as it is.";
    } else {
        caption = "Solid: the tune now, dashed: as the window opened.";
    }
    // The caption belongs in the key because the curves are the same for all upgrades. Without it,
    // going from Motor to Rpm would leave the old text.
    const std::string key = setupKey(shown) + "|" + setupKey(compared) + "|" + caption;
    if (key == drawnKey_) return;
    drawnKey_ = key;
    shown_ = runDyno(shown);
    compared_ = runDyno(compared);

    // Pull is turned from newtons into kN. The 0 in both lists keeps the zero line inside the axis
    // even when all pulls are positive.
    const float most = std::max({shown_.mostPull, compared_.mostPull, 0.0f}) / 1000;
    const float least = std::min({shown_.leastPull, compared_.leastPull, 0.0f}) / 1000;
    // Whole steps from below the least pull to above the most, at most
    // kYTicks of them (rounding out both ends may take one more step).
    float step = axisStep(std::max(most - least, 0.1f), kYTicks);
    float bottom = 0, top = 0;
    // Rounding outwards can add a step, so the step is then chosen anew for the rounded range.
    // With 4 steps allowed, -0.3 to 1.6 first gives step 0.5 and the range -0.5 to 2, which is 5
    // steps; the next try takes step 1 and -1 to 2, which is 3.
    for (int tries = 0; tries < 4; ++tries) {
        bottom = std::floor(least / step) * step;
        top = std::max(std::ceil(most / step) * step, bottom + step);
        if ((top - bottom) / step <= kYTicks + 0.01f) break;
        step = axisStep(top - bottom, kYTicks);
    }
    // The plot takes both axes as fractions from 0 to 1. The division is sound because top is kept
    // at least one step above bottom.
    auto y = [&](float newtons) { return (newtons / 1000 - bottom) / (top - bottom); };
    auto x = [](float rpm) { return rpm / kMostRPM; };

    Object* plotObject = object().findChild("dynoplot");
    UiPlot* plot = plotObject ? plotObject->get<UiPlot>() : nullptr;
    if (!plot) return;
    plot->series.clear();
    plot->markers.clear();
    for (float rpm = 1000; rpm < kMostRPM; rpm += 1000) plot->markers.push_back(x(rpm));
    plot->markerColor = kGrid;
    plot->markerWidth = 1;
    for (int i = 0; i <= kYTicks; ++i) {
        const float kn = bottom + step * static_cast<float>(i);
        // There may be fewer steps than kYTicks. The small margin keeps the top line when rounding
        // puts it slightly over.
        if (kn > top + 1e-4f) break;
        const float at = (kn - bottom) / (top - bottom);
        plot->series.push_back({{{0, at}, {1, at}}, std::fabs(kn) < step * 1e-3f ? Color{1, 1, 1, 0.45f} : kGrid, 1});
    }
    // Adds the points from `from` up to but not including `to`, and drops a piece of fewer than
    // two points. A dash asks for six points, five segments, and the next starts ten points on,
    // leaving a gap as long as the dash.
    auto line = [&](const DynoCurve& c, size_t from, size_t to, Color colour, float width) {
        UiPlot::Series s;
        s.color = colour;
        s.width = width;
        for (size_t i = from; i < to && i < c.points.size(); ++i)
            s.points.push_back({x(c.points[i].rpm), y(c.points[i].pull)});
        if (s.points.size() >= 2) plot->series.push_back(std::move(s));
    };
    for (const DynoCurve& c : shown_.curves)
        line(c, 0, c.points.size(), kGearColors[std::min(c.gear, kMostGears) - 1], 3);
    // The compared curves over the solid ones: where they are the same the
    // solid lines show through the gaps.
    for (const DynoCurve& c : compared_.curves)
        for (size_t i = 0; i < c.points.size(); i += 2 * kDashPoints)
            line(c, i, i + kDashPoints + 1, lighter(kGearColors[std::min(c.gear, kMostGears) - 1]), 2);

    for (int i = 0; i <= kYTicks; ++i) {
        Object* t = object().findChild("dynoytick" + std::to_string(i));
        if (!t) continue;
        const float kn = bottom + step * static_cast<float>(i);
        // The labels are made once for the largest number of ticks, so those above the top are
        // emptied.
        hud::text(*t).text = kn > top + 1e-4f ? "" : kiloNewtons(kn);
        Vec3 p = t->localPosition();
        // Only the height changes. With an axis from -1 to 2 the label for 0 goes a third of the
        // way up, to -78 + 66.7 = -11.3.
        t->setLocalPosition({p.x, kPlotAt.y - kPlotSize.y / 2 + (kn - bottom) / (top - bottom) * kPlotSize.y, p.z});
    }
    for (int g = 1; g <= kMostGears; ++g)
        if (Object* t = object().findChild("dynogear" + std::to_string(g)))
            hud::text(*t).text = g <= static_cast<int>(shown_.curves.size()) ? kGearNames[g - 1] : "";
    if (Object* t = object().findChild("dynocaption")) hud::text(*t).text = caption;
}

// ---- building ----

void buildDynoChart(Scene& s, Object& window, Object& figures) {
    // The chart takes over the figures panel's place and size. The position is read while the
    // figures are still in view, because the swap buttons return either panel to it.
    const Vec3 at = figures.localPosition();
    const UiRect* box = figures.get<UiRect>();
    const Vec2 size = box ? Vec2{box->width, box->height} : Vec2{360, 400};
    Object& panel = uiPanel(s, window, DynoChart::kPanel, {at.x, at.y}, size);
    panel.get<UiImage>()->color = kCardFill;
    // Parked, and off while parked: nothing of it is drawn or laid out.
    panel.setLocalPosition(kOutOfView);
    panel.hide();
    panel.add<DynoChart>();

    const float top = size.y / 2;
    Object& title = hud::label(s, panel, "dynotitle", {-size.x / 2 + 16 + 110, top - 40}, {220, 36}, "Pull by gear",
                               24, true, kAmber);
    hud::text(title).align = UiAlign::Left;

    Object& plot = uiObject(s, panel, "dynoplot", kPlotAt, kPlotSize);
    plot.add<UiImage>(Color{1, 1, 1, 0.04f});
    plot.add<UiPlot>();
    const float left = kPlotAt.x - kPlotSize.x / 2, bottom = kPlotAt.y - kPlotSize.y / 2;
    hud::label(s, panel, "dynounit", {left - 24, kPlotAt.y + kPlotSize.y / 2 + 16}, {56, 22}, "kN", 16, true, kDim);
    // One label more than there are steps, since both ends of the axis are marked. redraw sets
    // their texts and heights.
    for (int i = 0; i <= DynoChart::kYTicks; ++i) {
        Object& t = hud::label(s, panel, "dynoytick" + std::to_string(i), {left - 24, bottom}, {44, 22}, "", 16,
                               false, kDim);
        hud::text(t).align = UiAlign::Right;
    }
    for (int k = 0; k <= 3; ++k) {
        // Labels stand at 0, 2000, 4000 and 6000; 4000 lies two thirds along, at -128 + 186.7 =
        // 58.7.
        const float rpm = 2000.0f * static_cast<float>(k);
        hud::label(s, panel, "dynoxtick" + std::to_string(k), {left + rpm / kMostRPM * kPlotSize.x, bottom - 14},
                   {56, 22}, std::to_string(static_cast<int>(rpm)), 16, false, kDim);
    }
    hud::label(s, panel, "dynoxtitle", {kPlotAt.x, bottom - 36}, {240, 22}, "engine speed, rpm", 16, false, kDim);
    // These labels double as the legend, in the colours of the solid curves, and stay empty until
    // redraw knows how many gears there are.
    for (int g = 1; g <= DynoChart::kMostGears; ++g)
        hud::label(s, panel, "dynogear" + std::to_string(g), {-size.x / 2 + 34 + 56.0f * static_cast<float>(g - 1),
                                                                bottom - 62},
                   {52, 24}, "", 18, true, kGearColors[g - 1]);
    Object& caption =
        hud::label(s, panel, "dynocaption", {0, -top + 30}, {size.x - 24, 44}, "", 15, false, kWhite);
    hud::text(caption).wrap = true;

    // The swap buttons: the chart over the figures and back.
    Object* figuresPanel = &figures;
    Object* chartPanel = &panel;
    // The button has the same place in both panels, so it seems to change its caption where it
    // stands.
    auto swapButton = [&](Object& on, const char* name, const char* caption, bool toChart) {
        Object& b = uiButton(s, on, name, {size.x / 2 - 56, top - 40}, {92, 34}, caption, nullptr, "");
        b.get<UiImage>()->color = kDarkButton;
        b.get<UiImage>()->outlineColor = kAmber;
        hud::text(*b.child(0)).color = kAmber;
        hud::text(*b.child(0)).fontSize = 18;
        // Everything is captured by value, because the press comes long after this function's own
        // variables are gone.
        b.get<UiButton>()->onPress = [figuresPanel, chartPanel, toChart, at] {
            (toChart ? chartPanel : figuresPanel)->setLocalPosition(at);
            (toChart ? figuresPanel : chartPanel)->setLocalPosition(kOutOfView);
            // The figures' texts stay live for the figures they show.
            chartPanel->setActive(toChart);
        };
    };
    // The figures' title moves to the left like the chart's, out of the
    // button's way.
    if (Object* t = figures.findChild("figurestitle")) {
        t->setLocalPosition(title.localPosition());
        if (auto* r = t->get<UiRect>()) r->width = 220;
        hud::text(*t).align = UiAlign::Left;
    }
    swapButton(figures, "dynobutton", "Dyno", true);
    swapButton(panel, "figuresbutton", "Figures", false);
}

}  // namespace fd
