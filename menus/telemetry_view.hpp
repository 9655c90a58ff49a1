// The telemetry window after a ride: engine speed, road speed, wheelie
// angle and wheel slip over the distance, the gear changes marked, and the
// best run of the distance drawn under this one.
#pragma once
#include <vector>

#include "engine/component.hpp"

namespace fd {

struct TelemetrySample;

class TelemetryView : public Component {
public:
    static constexpr const char* kWindow = "telemetrywindow";
    static constexpr int kGraphs = 4;
    static constexpr int kMostPoints = 400;  // per line, so the window stays cheap to draw

    // ---- operations by name ----
    void opentelemetry();
    void closetelemetry();
    bool invoke(std::string_view op) override;

    // Fills the window's graphs "telemetrygraph0".."3" from a run and the
    // best run (either may be empty).
    static void fill(Object& window, const std::vector<TelemetrySample>& run, const std::vector<TelemetrySample>& best);
};

}  // namespace fd
