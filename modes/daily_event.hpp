// DailyEvent: the daily event's ride. One of its four variants is shown, a
// 30-second countdown runs on the lap time text, and when it runs out the
// rider falls and the event takes itself away.
#pragma once
#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class UiText;

class DailyEvent : public Component {
public:
    static constexpr int kVariants = 4;

    float timeLeft = 30;  // seconds
    int variant = 0;      // the variant shown, 0..3

    void onCreated() override;
    void onPhysicsStep() override;

private:
    Handle<UiText> text_;  // "timeattacktext"
};

}  // namespace fd
