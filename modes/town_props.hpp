// The town's small scenery pieces: what shows itself by world code or on a
// trigger, one-shot spawners of a pig herd and a car group, street
// furniture in random variants, a pushed moving target and a hint shown
// until it is first clicked.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class RigidBody;

// "townmaster": its first child shows in world code 0 (and below).
class TownMaster : public Component {
public:
    void onCreated() override;
};

// "turbinevarikko": `activatee` shows its two children.
class TurbineDepot : public Component {
public:
    void activatee();
    bool invoke(std::string_view op) override;
};

// "randomautot" (3 variants) and "randomjutut" (6): shows one random child;
// `checknow` hides them and shows another draw.
class RandomVariant : public Component {
public:
    explicit RandomVariant(int variants = 3) : count(variants) {}
    int count;
    int random = 0;

    void checknow();
    void onCreated() override;
    bool invoke(std::string_view op) override;
};

// "sikalaan" (a pig herd) and "tunneliin" (a car group): the first
// `hitnow` makes `spawn` where "Canvas" is, moves it to the place object and
// names it; later ones do nothing.
class OneShotSpawner : public Component {
public:
    OneShotSpawner(std::string templateName, std::string placeName, std::string madeName)
        : spawn(std::move(templateName)), place(std::move(placeName)), madeName(std::move(madeName)) {}
    std::string spawn;     // `pigsss` / `autot`
    std::string place;     // "pigplace" / "carplace"
    std::string madeName;  // "pigs" / "cars"
    int hitted = 0;

    void hitnow();
    bool invoke(std::string_view op) override;
};

// "liikkuvakohde": pushed along its right (or left, `vaarasuunta` 0) until
// it runs 10 below `maxspeed`.
class MovingTarget : public Component {
public:
    float speed = 0;  // twice the body's speed
    float maxspeed = 40;
    float acceleration = 11;
    int vaarasuunta = 0;
    RigidBody* mybody = nullptr;

    void onCreated() override;
    void onPhysicsStep() override;
};

// "move": a hint over the town, out of view for good once clicked
// ("showed" = 1).
class TownHint : public Component {
public:
    int showed = 0;

    void clickme();
    void onCreated() override;
    bool onClick() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
