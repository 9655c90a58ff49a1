// The time slip window after a drag race: the slip of the race just run,
// filled from the race's TimeSlip when the result card's button opens it.
#pragma once
#include "engine/component.hpp"

namespace fd {

struct TimeSlipRecord;

class TimeSlipView : public Component {
public:
    static constexpr const char* kWindow = "timeslipwindow";
    static constexpr int kRows = 7;  // the reaction and the six marks

    // ---- operations by name ----
    void opentimeslip();
    void closetimeslip();

    bool invoke(std::string_view op) override;
    // Writes a slip into the window's cells "slipcell" + row + column.
    static void fill(Object& window, const TimeSlipRecord& r);
};

}  // namespace fd
