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
    // The prompt shows already the line `e` would write.
    bool showsLineOf(const std::string& text, const PromptEvent& e) const;
    // Keeps the line an event of this kind over these whole metres writes.
    void keepLineOf(const PromptEvent& e);

    Object* text_ = nullptr;  // "current wheelie"
    // The distance line last made and what it was made of: the same kind
    // of event over the same whole metres makes the same line, over many
    // steps of a wheelie or a drift, and a prompt that shows it already
    // is left as it is.
    PromptChange lineChange_ = PromptChange::Clear;
    double lineMetres_ = 0;
    std::string line_;
    unsigned steps_ = 0;
    bool finished_ = false;
    RiddenBikeLink bike_;
};

}  // namespace fd
