/*
 * Turns the first touch of the ground into a coin reward, a pop-up and a raised stunt count, then
 * lets the light fall and removes it. laskee links the two halves: onTrigger sets it at the end of
 * the payout, and from then on further contacts are ignored while onPhysicsStep counts.
 */
#include "ride/taillight.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/moped_assembly.hpp"
#include "platform/physics2d.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/numbers.hpp"

namespace fd {

void taillight::onStart() {
    sound1 = scene().find("sound3");
    maa = runtime().store().getInt("maa");
}

void taillight::onTrigger(const Contact& c) {
    if (laskee == 1 || !c.other || c.other->tag() != "maa") return;
    Scene& sc = scene();
    Store& store = runtime().store();
    if (sound1) sound1->sendMessage("soitatail");
    if (auto* body = object().get<RigidBody2D>()) body->setBodyType(Body2DType::Dynamic);
    if (auto* col = object().get<Collider2D>()) col->setTrigger(false);
    // The light leaves the moped for the ground object; with maa at 8 that is "Bottom2", with 3
    // "Bottom".
    if (Object* bottom = sc.find(maa >= 7 && maa <= 9 ? "Bottom2" : "Bottom")) object().setParent(bottom, true);
    coins = store.getInt("coins") + 200;
    store.setInt("coins", coins);
    if (Object* text = sc.find("coins"))
        if (auto* t = text->get<UiText>()) t->text = coinText(coins);
    // The moped assembly shows "+ Tail to ground!" with its coins at 200.
    if (Object* spawn = sc.find("bikespawn")) {
        // Set before the message below, so that the pop-up finds the 200.
        if (auto* b = spawn->get<MopedAssembly>()) b->coins = 200;
        spawn->sendMessage("spawnstuntcoins5");
    }
    howmany = store.getInt("taillight") + 1;
    store.setInt("taillight", howmany);
    laskee = 1;
}

void taillight::onPhysicsStep() {
    if (laskee != 1) return;
    mytime += 1;
    if (mytime >= 100) scene().remove(&object());
}

}  // namespace fd
