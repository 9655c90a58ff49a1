// RidePrompt: the moped's lines in the prompt "current wheelie" (the race
// writes its start prompts there too). Every step it shows what the step
// did, in order: the distance of a wheelie above 10 km/h, the distance of a
// drift above 1 km/h (once it comes to a whole metre), "Motor failure",
// nothing once a drift ends, and it clears a wheelie's line once the front
// wheel is down. After the finish it writes nothing more.
#pragma once
#include <string>

#include "engine/component.hpp"
#include "ride/bike_views.hpp"
#include "ride/bike_state.hpp"

namespace fd {

// A view of the ridden moped, on the moped's root beside its BikeControl.
class RidePrompt : public Component {
public:
    // What `event` at `speed` makes of the prompt `text`.
    static void apply(std::string& text, const PromptEvent& event, float speed);
    // A wheelie's or a drift's line (not one of the race's prompts).
    static bool isMopedLine(const std::string& text);

    void onStart() override;
    void onPhysicsStep() override;

private:
    Object* text_ = nullptr;  // "current wheelie"
    unsigned steps_ = 0;
    bool finished_ = false;
    RiddenBikeLink bike_;
};

}  // namespace fd
