/*
 * Pays the tail-to-ground stunt once and then gets rid of the light. onStart fetches the sound
 * bank and the world code that onTrigger relies on. The first contact with the ground does all the
 * paying and sets touched, which both bars a second payment and starts the count in onPhysicsStep.
 */
#include "ride/tail_light.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/physics2d.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/stunt_rewards.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {

void TailLight::onStart() {
    soundBank = scene().find(names::kSound3);
    worldCode = keys::worldCode.get(runtime().store());
}

void TailLight::onTrigger(const Contact& c) {
    if (touched == 1 || !c.other || c.other->tag() != names::kGroundTag) return;
    Scene& sc = scene();
    Store& store = runtime().store();
    if (soundBank) soundBank->sendMessage(names::kPlayTailSound);
    if (auto* body = object().get<RigidBody2D>()) body->setBodyType(Body2DType::Dynamic);
    // A trigger passes through things; as a solid collider the loose body can come to rest on the
    // road.
    if (auto* col = object().get<Collider2D>()) col->setTrigger(false);
    // Codes 7 to 9 use "Bottom2", so 6 and 10 both use "Bottom".
    if (Object* bottom = sc.find(worldCode >= 7 && worldCode <= 9 ? "Bottom2" : "Bottom")) object().setParent(bottom, true);
    coins = keys::coins.get(store) + kReward;
    keys::coins.set(store, coins);
    if (Object* text = sc.find(names::kCoinCounter))
        if (auto* t = text->get<UiText>()) t->text = coinText(coins);
    // The moped assembly shows "+ Tail to ground!" with the reward.
    if (Object* spawn = sc.find(names::kMopedAssembly)) {
        // The amount goes in before the message that asks for the pop-up.
        if (auto* rewards = spawn->get<StuntRewards>()) rewards->setRewardCoins(kReward);
        spawn->sendMessage(names::kStuntCoins);
    }
    stunts = keys::tailStunts.get(store) + 1;
    keys::tailStunts.set(store, stunts);
    touched = 1;
}

void TailLight::onPhysicsStep() {
    if (touched != 1) return;
    stepsSinceTouch += 1;
    if (stepsSinceTouch >= 100) scene().remove(&object());
}

}  // namespace fd
