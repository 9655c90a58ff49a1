// Checkpoint: a trigger across the circuit. The goal line ends the time
// attack's lap; any other checkpoint counts towards the lap's validity.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// Passes of the player's moped through a trigger. Its colliders enter one
// after another as it passes: hits closer together than a second are one
// pass; anything that is not the player's moped does not count.
class PlayerPasses {
public:
    static constexpr double kSamePass = 1.0;
    bool counts(const Contact& c, double now);

private:
    double last_ = -1e9;
};

class Checkpoint : public Component {
public:
    int isgoal = 0;  // 1 = the goal line, 0 = an intermediate checkpoint

    void hitnow();  // the rider passed: the goal starts the next lap, others count
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    PlayerPasses passes_;
};

// Whether `o` is the player's moped "mopo" or one of its parts.
bool isPartOfPlayerMoped(const Object* o);

}  // namespace fd
