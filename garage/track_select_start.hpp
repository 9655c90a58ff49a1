// The race button of the track and level choice: rides whatever world code
// is saved, and names it on the text "chosenridetext".
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// What world code `w` rides, in words: "Challenge 12, 1/8 MILE", "Free
// race, 1 MILE", "Highway ride" and so on.
std::string describeRide(int w);

class CompetitionStart : public Component {
public:
    void pressnow();
    void onStart() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;

private:
    void showSavedRide();
    int shown_ = -1;
};

}  // namespace fd
