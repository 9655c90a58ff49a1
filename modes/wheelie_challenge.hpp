// WheelieChallenge: a chain of timed runs between points. Riding through
// the starting point starts it; each target reached within 60 seconds pays
// 200 coins and moves the target to another of five points, never the same
// one twice in a row; running out of time sends the target back to the
// start. The longest chain is the record. An arrow on the camera points at
// the target.
#pragma once
#include <array>
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "modes/checkpoint.hpp"

namespace fd {

class UiText;

// The point after `previous` for a draw of 0..4: the draw itself, or the
// next one round (4 goes to 0) when the draw repeats the previous point.
int nextWheeliePoint(int draw, int previous);

// On the target object; its trigger (or the scene) calls hitnow.
class WheelieChallenge : public Component {
public:
    static constexpr float kRunSeconds = 60;
    static constexpr int kPayment = 200;
    static constexpr int kPoints = 5;

    int isgoal = 0;      // 0 waiting at the start, 1 on the first run, n > 1: n - 1 points reached
    int counting = 0;    // 1 while the clock runs
    float timeLeft = kRunSeconds;
    int record = 0;      // the best chain, as isgoal reached
    Vec3 startPosition{};
    Vec3 firstPoint{};   // where "challengepoint1" stands
    int previousPoint = 0, newPoint = 0;
    int coins = 0;       // the coin total after the last payment
    std::array<Vec3, kPoints> points{};
    Object* arrow = nullptr;  // child 0 of "Main Camera"

    void hitnow();     // the rider reached the target
    void crash();      // the time ran out: the chain ends
    void cleartext();  // empties the lap time text
    // Before the first frame, once the scene's placements are done, so the
    // start and the first target are where they stand in the world.
    void onStart() override;
    void onPhysicsStep() override;
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    void link();  // the objects, the record and the start and first points
    void setText(const char* text);
    void pay();

    Handle<UiText> text_;  // "timeattacktext"
    PlayerPasses passes_;
    bool linked_ = false;
};

}  // namespace fd
