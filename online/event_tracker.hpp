// The analytics events of the scenes' controls, on "eventtracker": each
// operation records one event in the run's analytics queue (event_queue.hpp).
// Most carry one parameter named like the event with an empty text; four
// carry values of the store.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Runtime;

class EventTracker : public Component {
public:
    bool invoke(std::string_view op) override;
};

// Records the event `op` names (one of the twenty operations) with its
// parameters read from the store now; false for another name.
bool recordTrackedEvent(Runtime& rt, std::string_view op);

}  // namespace fd
