// The city's trigger bindings: what the moped sets off by riding into it.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

// True when `o` is the player's moped "mopo" or a part of it.
bool partOfMoped(const Object* o);

// A figure the moped knocks over: on the moped's touch its rag-doll
// template is made where it stands, turned so that its push throws it the
// way the moped rides, and the figure goes.
class KnockOver : public Component {
public:
    explicit KnockOver(std::string ragdollTemplate = {}) : ragdoll(std::move(ragdollTemplate)) {}
    std::string ragdoll;
    void onTrigger(const Contact& c) override;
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
