// Small moving scenery: spinners, a blinking flare and an object that
// removes itself after 200 physics steps.
#pragma once
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

// "pyorii": turns 1 degree about its z every frame.
class Spinner : public Component {
public:
    void onUpdate(float dt) override;
};

// "pyoriirengas": turns its children 0, 1 and 2 by (10, 0, 10) degrees
// every frame.
class WheelSpinner : public Component {
public:
    void onUpdate(float dt) override;
};

// "testirotatee": turns 1 degree about its y every physics step.
class StepSpinner : public Component {
public:
    void onPhysicsStep() override;
};

// "flarekoodi": blinks, on for 21 steps and off for 21.
class Flare : public Component {
public:
    float mytime = 0;
    float paalla = 1;  // 1 while the flare's mesh is drawn
    void onCreated() override;
    void onPhysicsStep() override;

private:
    void show();
    Vec3 shownScale_{1, 1, 1};
};

// "poistaja": removes its object on its 201st physics step.
class Remover : public Component {
public:
    int mytime = 0;
    void onPhysicsStep() override;
};

}  // namespace fd
