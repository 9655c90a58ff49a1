/*
 * Draws a ride's samples and the stored best run as line graphs over distance in a window that
 * already exists in the scene. opentelemetry gathers both runs, passes them to fill and only then
 * moves the window into view; closetelemetry moves it far away again. fill works out one distance
 * scale for the whole window and one value scale per graph, so the two runs can be compared
 * directly. The points handed to the plots are fractions from 0 to 1, not metres or rpm.
 */
#include "menus/telemetry_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime.hpp"
#include "modes/time_slip.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/telemetry.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

struct Graph {
    const char* title;
    float (*value)(const TelemetrySample&);
    float floor;  // the top of the scale is at least this
};

// An entry's position is the number in the object name: speed, entry 1, goes into
// "telemetrygraph1". The lambdas must capture nothing, or they would not convert to the plain
// function pointer in Graph.
const Graph kGraphList[TelemetryView::kGraphs] = {
    {"Engine speed (rpm)", [](const TelemetrySample& s) { return s.rpm; }, 6000},
    {"Speed (km/h)", [](const TelemetrySample& s) { return s.speed; }, 60},
    {"Wheelie (degrees)", [](const TelemetrySample& s) { return std::max(s.wheelie, 0.0f); }, 20},
    {"Wheel slip", [](const TelemetrySample& s) { return std::fabs(s.slip); }, 0.5f},
};

constexpr Color kRunColour{1.0f, 0.72f, 0.12f, 1};
constexpr Color kBestColour{0.45f, 0.75f, 1.0f, 0.8f};

std::vector<Vec2> line(const std::vector<TelemetrySample>& run, const Graph& g, float maxDistance, float top) {
    std::vector<Vec2> out;
    if (run.empty()) return out;
    // Long runs are thinned: 2000 samples give a step of 5, so 400 points plus the last one. Below
    // 400 the division gives 0, and the minimum of 1 keeps the loop advancing.
    const size_t step = std::max<size_t>(1, run.size() / TelemetryView::kMostPoints);
    for (size_t i = 0; i < run.size(); i += step)
        out.push_back({run[i].distance / maxDistance, std::clamp(g.value(run[i]) / top, 0.0f, 1.0f)});
    // The step can jump over the last sample, so it is added here to make the line reach the run's
    // end; if the loop already took it, the same point is simply there twice.
    out.push_back({run.back().distance / maxDistance, std::clamp(g.value(run.back()) / top, 0.0f, 1.0f)});
    return out;
}

std::string whole(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

}  // namespace

bool TelemetryView::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"opentelemetry", &TelemetryView::opentelemetry},
                              {"closetelemetry", &TelemetryView::closetelemetry}});
}

void TelemetryView::fill(Object& window, const std::vector<TelemetrySample>& run,
                         const std::vector<TelemetrySample>& best) {
    // Starting at 1 keeps the divisions by maxDistance valid when both runs are empty or never
    // moved. The last sample of a run is taken as its farthest.
    float maxDistance = 1;
    for (const auto* r : {&run, &best})
        if (!r->empty()) maxDistance = std::max(maxDistance, r->back().distance);
    std::vector<float> shifts;
    for (size_t i = 1; i < run.size(); ++i)
        if (run[i].gear != run[i - 1].gear) shifts.push_back(run[i].distance / maxDistance);
    for (int k = 0; k < kGraphs; ++k) {
        Object* g = window.findChild("telemetrygraph" + std::to_string(k));
        UiPlot* plot = g ? g->get<UiPlot>() : nullptr;
        if (!plot) continue;
        const Graph& graph = kGraphList[k];
        float highest = 0;
        for (const auto* r : {&run, &best})
            for (const TelemetrySample& s : *r) highest = std::max(highest, graph.value(s));
        // The floor keeps small values from filling the graph: a top speed of 45 is measured
        // against 60, the scale becomes 78, and the peak sits at about 0.58 of the height.
        const float top = std::max(graph.floor, highest);
        // Room over the highest value for the graph's title.
        const float scale = top * 1.3f;
        plot->series.clear();
        plot->series.push_back({line(best, graph, maxDistance, scale), kBestColour, 2});
        plot->series.push_back({line(run, graph, maxDistance, scale), kRunColour, 2.5f});
        plot->markers = shifts;
        // Below 10 the number is cut, not rounded, to four characters, so 0.5 reads "0.50"; from
        // 10 up it is rounded to a whole number.
        if (Object* t = g->findChild("telemetrytitle"))
            if (auto* text = t->get<UiText>()) text->text = std::string(graph.title) + "  (highest " + (highest < 10 ? std::to_string(highest).substr(0, 4) : whole(highest)) + ")";
    }
    // Five labels at quarters of the distance: 402 m gives 0, 101, 201, 302 and 402, as halves
    // round up.
    for (int i = 0; i <= 4; ++i)
        if (Object* t = window.findChild("telemetrytick" + std::to_string(i)))
            if (auto* text = t->get<UiText>()) text->text = whole(maxDistance * static_cast<float>(i) / 4) + " m";
    if (Object* legend = window.findChild("telemetrylegend"))
        if (auto* text = legend->get<UiText>())
            text->text = best.empty() ? "This run (amber); gear changes marked" : "This run (amber), your best (blue); gear changes marked";
}

void TelemetryView::opentelemetry() {
    Object* window = scene().findIncludingInactive(kWindow);
    if (!window) return;
    // run is a copy, so cutting it at the finish leaves the recorder's samples as they are. With
    // no recorder it stays empty and the window still opens.
    std::vector<TelemetrySample> run, best;
    if (Object* t = scene().find(Telemetry::kObjectName))
        if (auto* tel = t->get<Telemetry>()) run = tel->samples;
    // A drag race's run ends at its finish line, as the best run does.
    if (Object* s = scene().find("timeslip"))
        if (auto* slip = s->get<TimeSlip>(); slip && slip->finishSample >= 0 &&
                                             slip->finishSample < static_cast<long>(run.size()))
            run.resize(static_cast<size_t>(slip->finishSample));
    const int w = keys::worldCode.get(runtime().store());
    Telemetry::readCsv(TimeSlip::bestTelemetryFile(runtime().store().path(), w), best);
    fill(*window, run, best);
    window->setLocalPosition({0, 0, 0});
    window->setLastSibling();
}

void TelemetryView::closetelemetry() {
    // The window stays active and is only moved; x 9990 lies beyond StepAside::kFar, so StepAside
    // would count it as out of view.
    if (Object* window = scene().findIncludingInactive(kWindow)) window->setLocalPosition({9990, 0, 0});
}

}  // namespace fd
