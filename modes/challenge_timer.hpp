// ChallengeTimer: a countdown in whole seconds on the lap time text; when it
// reaches zero the rider falls. The far challenge codes get less time.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class UiText;

// The seconds a countdown starting from `timer` gives in world code `w`:
// 4 fewer from code 416 on, and 2 fewer again above 430.
int challengeSeconds(int timer, int worldCode);

class ChallengeTimer : public Component {
public:
    int timer = 20;  // seconds left

    void clock();  // once a second: one second off; the fall at zero
    void onCreated() override;
    bool invoke(std::string_view op) override;

private:
    Handle<UiText> text_;  // "timeattacktext"
};

}  // namespace fd
