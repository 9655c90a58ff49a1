// The city's trigger bindings: what the moped sets off by riding into it.
#pragma once
#include <string>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;

// True when `o` is the player's moped "mopo" or a part of it.
bool partOfMoped(const Object* o);

// A figure the moped knocks over: once the moped comes within `reach` its
// rag-doll template is made where it stands, turned so that its push
// throws it the way the moped rides, and the figure goes. It measures the
// distance itself each physics step (a moving trigger volume per figure
// would cost the physics far more).
class KnockOver : public Component {
public:
    explicit KnockOver(std::string ragdollTemplate = {}, float reachRadius = 1.0f)
        : ragdoll(std::move(ragdollTemplate)), reach(reachRadius) {}
    std::string ragdoll;
    float reach;
    void onPhysicsStep() override;

private:
    void knock(Object& moped);
    Handle<BikeControl> moped_;
    int lookAgain_ = 0;  // steps until the moped is looked for again
};

// A trigger volume that sends `operation` to the object `target` when the
// moped enters it.
class TriggerSend : public Component {
public:
    TriggerSend(std::string targetName, std::string op) : target(std::move(targetName)), operation(std::move(op)) {}
    std::string target, operation;
    void onTrigger(const Contact& c) override;
};

// Stands where the ride's "spawnplace" is once the scene has started (the
// track is placed as the scene is made).
class FollowSpawn : public Component {
public:
    void onStart() override;
};

}  // namespace fd
