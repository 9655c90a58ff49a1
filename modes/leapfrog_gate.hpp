// LeapfrogGate: a gate on a long road that jumps 1199 ahead once the moped
// is 50 past it, showing its reward when the rider comes to it wheelieing or
// drifting well.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace fd {

class BikeControl;
class UiText;

class LeapfrogGate : public Component {
public:
    static constexpr float kBehind = 50;   // how far the moped gets past the gate
    static constexpr float kJump = 1199;   // how far the gate's parent then moves on
    static constexpr float kGoodRun = 500; // wheelie or drift metres that show the reward

    int ready = 0;
    Object* roadblock = nullptr;  // the first child of the parent's first child

    void findparts();  // a second after creation: the moped, the text, the road block
    void onCreated() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;

private:
    Handle<BikeControl> moped_;  // on "mopo"
    Handle<UiText> text_;        // "timetogold"
};

}  // namespace fd
