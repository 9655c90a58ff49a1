// The rag-dolls the moped knocks over: a pedestrian, a cat, a cyclist and a
// pig. Each is made where its figure stood, gets a push from the moped's
// speed at once, falls under gravity 0.2 s later and tidies itself away on
// its 201st physics step.
#pragma once
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class RigidBody;

namespace town {
// Physics steps a rag-doll (or a self-removing object) lives: it goes on
// the step after this many.
constexpr int kLifetimeSteps = 200;
constexpr float kGravityDelay = 0.2f;
// How fast a knocked figure may spin, radians per second: the torque
// impulses of the cat and the pig are far beyond it, so they spin at this.
constexpr float kMaxSpin = 7;

// Counts one physics step of a life of `limit` steps: true on the step after
// the last (the count before the step reached `limit`).
inline bool lifeOver(int& steps, int limit = kLifetimeSteps) { return steps++ >= limit; }
}  // namespace town

// The moped's speed now (0 without a moped "mopo").
float mopedSpeed(const Object& anyObjectOfTheScene);

class Ragdoll : public Component {
public:
    enum class Kind {
        Pedestrian,  // "kavelijarigidbody": the hips (child 1 of child 0) pushed down its up by 5 x speed
        Cat,         // "kissarigidbody": itself pushed by the speed, and set spinning
        Cyclist,     // "polkijarigidbody": lets go of its bicycle, no push
        Pig,         // "possurigidbody": itself pushed by a tenth of the speed, and set spinning
    };
    explicit Ragdoll(Kind k = Kind::Pedestrian) : kind(k) {}

    Kind kind;
    int mytime = 0;  // physics steps so far

    void gravityon();  // 0.2 s after creation

    void onCreated() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    // The parts that fall: the hips and five limbs for a figure, the body
    // itself for an animal; `f` is called on each one that has a body.
    template <class F>
    void eachPart(F&& f) const;
    void push(float speed);
};

}  // namespace fd
