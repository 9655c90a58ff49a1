/*
 * Builds the time slip table and the telemetry graphs as two panels on the canvas, plus the scene
 * objects that go with them and the result card's buttons. buildTimeSlip is the entry point: it
 * lays out its own window, has buildTelemetryWindow make the other, then adds both open buttons to
 * the card. A button is given its target window and an action name, so the window has to exist
 * first. Table cells and graph titles start blank; only their place and style are set here.
 */
#include "content/time_slip_window.hpp"

#include <string>

#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "menus/telemetry_view.hpp"
#include "menus/time_slip_view.hpp"
#include "modes/time_slip.hpp"
#include "platform/ui.hpp"
#include "ride/telemetry.hpp"

namespace fd {

using namespace menu_style;

void buildTelemetryWindow(Scene& s, Object& canvas);

void buildTimeSlip(Scene& s, Object& canvas, Object& resultCard) {
    s.create("timeslip").add<TimeSlip>();
    Object& window = uiPanel(s, canvas, TimeSlipView::kWindow, {0, 0}, {900, 540});
    window.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 1};
    window.setLocalPosition(kOutOfView);
    window.add<TimeSlipView>();
    hud::label(s, window, "sliptitle", {0, 230}, {800, 50}, "TIME SLIP", 36, true, kAmber);
    hud::label(s, window, "sliphead", {0, 188}, {800, 30}, "", 20, false, kDim);
    const float colX[5] = {-330, -120, 20, 190, 330};
    const char* heads[5] = {"", "YOU", "", "OPPONENT", ""};
    for (int c = 0; c < 5; ++c)
        hud::label(s, window, "slipcolumn", {colX[c], 140}, {160, 30}, heads[c], 20, true, kWhite);
    for (int r = 0; r < TimeSlipView::kRows; ++r) {
        // Rows step down by 42 from 95, so row 1 sits at 53; the 40 high band behind even rows
        // leaves a gap of 2.
        const float y = 95.0f - 42.0f * static_cast<float>(r);
        if (r % 2 == 0)
            hud::image(s, window, "sliprow", {0, y}, {840, 40}, Color{1, 1, 1, 0.05f}, UiImageStyle::Plain);
        for (int c = 0; c < 5; ++c) {
            // The name carries row and column, so row 2, column 3 is "slipcell23"; both must stay
            // single digits for names to be unambiguous.
            Object& cell = hud::label(s, window, "slipcell" + std::to_string(r) + std::to_string(c), {colX[c], y},
                                      {170, 36}, "", 22, c == 1 || c == 3, c == 0 ? kDim : kWhite);
            if (c == 0) hud::text(cell).align = UiAlign::Left;
        }
    }
    hud::label(s, window, "slipnote", {0, -205}, {800, 30},
               "Times from the green lamp, as the race clock counts them; speeds through each mark.", 17, false, kDim);
    uiButton(s, window, "closetimeslip", {330, 230}, {150, 54}, "Close", &window, "closetimeslip");

    // Must run before the lookup of TelemetryView::kWindow below, which would otherwise find no
    // window for the telemetry button.
    buildTelemetryWindow(s, canvas);

    // On the result card, beside the coins.
    Object& open = uiButton(s, resultCard, "timeslipbutton", {310, -112}, {150, 44}, "Time slip", &window, "opentimeslip");
    open.get<UiImage>()->color = kDarkButton;
    open.get<UiImage>()->outlineColor = kAmber;
    // The caption is the button's first child; this relies on uiButton having created it.
    hud::text(*open.child(0)).color = kAmber;
    hud::text(*open.child(0)).fontSize = 20;
    Object* telemetry = s.findIncludingInactive(TelemetryView::kWindow);
    Object& plot = uiButton(s, resultCard, "telemetrybutton", {-330, -112}, {130, 44}, "Telemetry", telemetry,
                            "opentelemetry");
    plot.get<UiImage>()->color = kDarkButton;
    plot.get<UiImage>()->outlineColor = kAmber;
    hud::text(*plot.child(0)).color = kAmber;
    hud::text(*plot.child(0)).fontSize = 18;
}

// The telemetry window: four graphs over the distance, one under the other.
void buildTelemetryWindow(Scene& s, Object& canvas) {
    s.create(Telemetry::kObjectName).add<Telemetry>();
    Object& window = uiPanel(s, canvas, TelemetryView::kWindow, {0, 0}, {1200, 680});
    window.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 1};
    window.setLocalPosition(kOutOfView);
    window.add<TelemetryView>();
    hud::label(s, window, "telemetryheading", {-380, 310}, {400, 44}, "TELEMETRY", 32, true, kAmber);
    hud::label(s, window, "telemetrylegend", {60, 310}, {560, 30}, "", 18, false, kDim);
    uiButton(s, window, "closetelemetry", {510, 308}, {140, 50}, "Close", &window, "closetelemetry");
    const float graphH = 128, gap = 14, top = 260;
    for (int k = 0; k < TelemetryView::kGraphs; ++k) {
        // Centre of graph k: 260 - 64 - 142k, giving 196, 54, -88 and -230 for four graphs. The
        // last one ends at -294, just above the tick labels.
        const float y = top - graphH / 2 - static_cast<float>(k) * (graphH + gap);
        Object& g = uiObject(s, window, "telemetrygraph" + std::to_string(k), {20, y}, {1100, graphH});
        g.add<UiImage>(Color{1, 1, 1, 0.05f});
        g.add<UiPlot>();
        // Placed relative to the graph's own centre, so the title moves with its graph.
        hud::label(s, g, "telemetrytitle", {-330, graphH / 2 - 14}, {420, 24}, "", 17, true, kWhite);
        hud::text(*g.findChild("telemetrytitle")).align = UiAlign::Left;
    }
    // Five labels 275 apart run from -530 to 570, exactly the edges of a graph 1100 wide centred
    // at 20. Changing the graphs' width or x means changing these too.
    for (int i = 0; i <= 4; ++i)
        hud::label(s, window, "telemetrytick" + std::to_string(i), {-530.0f + 275.0f * static_cast<float>(i), -318},
                   {120, 24}, "", 16, false, kDim);
}

}  // namespace fd
