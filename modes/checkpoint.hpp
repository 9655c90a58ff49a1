// Checkpoint: a trigger across the circuit. The goal line ends the time
// attack's lap; any other checkpoint counts towards the lap's validity.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Checkpoint : public Component {
public:
    // The moped's colliders enter one after another as it passes: hits
    // closer together than this are one pass.
    static constexpr double kSamePass = 1.0;

    int isgoal = 0;  // 1 = the goal line, 0 = an intermediate checkpoint

    void hitnow();  // the rider passed: the goal starts the next lap, others count
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

private:
    double lastHit_ = -1e9;
};

// Whether `o` is the player's moped "mopo" or one of its parts.
bool isPartOfPlayerMoped(const Object* o);

}  // namespace fd
