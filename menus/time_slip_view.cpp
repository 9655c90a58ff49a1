/*
 * Copies the current race's record into a grid of text cells and shows the window by moving it to
 * the origin. opentimeslip fills first and moves afterwards; closetimeslip only moves the window
 * away, so the cells keep their text until the next fill.
 */
#include "menus/time_slip_view.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "modes/time_slip.hpp"
#include "platform/ui.hpp"

namespace fd {

bool TimeSlipView::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"opentimeslip", &TimeSlipView::opentimeslip},
                              {"closetimeslip", &TimeSlipView::closetimeslip}});
}

void TimeSlipView::fill(Object& window, const TimeSlipRecord& r) {
    const std::vector<std::string> rows = TimeSlip::lines(r);
    for (int row = 0; row < kRows; ++row) {
        std::vector<std::string> cells;
        // Rows without a line leave cells empty, and the loop below then writes blanks, so nothing
        // from an earlier slip remains.
        if (row < static_cast<int>(rows.size())) {
            std::istringstream in(rows[static_cast<size_t>(row)]);
            for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
        }
        for (int col = 0; col < 5; ++col) {
            // Row comes before column: "slipcell23" is row 2, column 3. Both stay single digits,
            // which keeps the names unambiguous.
            Object* cell = window.findChild("slipcell" + std::to_string(row) + std::to_string(col));
            if (!cell) continue;
            if (auto* t = cell->get<UiText>())
                t->text = col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : "";
        }
    }
    // Only world codes 1 to 400 add the challenge number; other codes show just the distance and
    // the date.
    if (Object* head = window.findChild("sliphead"))
        if (auto* t = head->get<UiText>())
            t->text = r.distance + (r.worldCode >= 1 && r.worldCode <= 400 ? "  -  CHALLENGE " + std::to_string(r.worldCode) : "") +
                      "     " + r.date;
}

void TimeSlipView::opentimeslip() {
    Object* window = scene().findIncludingInactive(kWindow);
    if (!window) return;
    if (Object* s = scene().find("timeslip"))
        if (auto* slip = s->get<TimeSlip>()) fill(*window, slip->record());
    window->setLocalPosition({0, 0, 0});
    window->setLastSibling();
}

void TimeSlipView::closetimeslip() {
    if (Object* window = scene().findIncludingInactive(kWindow)) window->setLocalPosition({9990, 0, 0});
}

}  // namespace fd
