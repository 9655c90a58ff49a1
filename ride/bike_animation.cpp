/*
 * Plays out the end of a ride for the rider on the moped and answers the back key. Creation links
 * the rider, the moped, its rules and its body, and operations arrive by name through invoke.
 * kaatuunytt detaches the rider, then runs katumieskaatuu, which the `fell` flag lets through
 * once: it frees the wheels, cuts the sounds, pays a rewarded level end and starts the countdown
 * that onPhysicsStep finishes. `levelEnd` must be set before the fall, since it picks the sound,
 * the reward and whether the effects bank stays audible.
 */
#include "ride/bike_animation.hpp"

#include <string>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "ride/ride_pause.hpp"
#include "ride/engine_sound.hpp"
#include "ride/turbo_sound.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

void setSourceVolume(Scene& scene, std::string_view name, float volume) {
    if (Object* o = scene.find(name))
        if (AudioSource* s = o->get<AudioSource>()) s->volume = volume;
}

// Falls back to inactive objects, so a text in a part of the menu that is switched off is still
// written.
void setText(Scene& scene, std::string_view name, const std::string& text) {
    Object* o = scene.find(name);
    if (!o) o = scene.findIncludingInactive(name);
    if (!o) return;
    if (UiText* t = o->get<UiText>()) t->text = text;
}

}  // namespace

void BikeAnimation::onCreated() {
    if (scene().index() == 0) {
        // The garage shows the rider on the showroom moped without a ride.
        scene().remove(&object());
        return;
    }
    linkBike();
}

// Links already set are kept. The search starts at the parent and stops at the nearest ancestor
// with a BikeControl; with none found, bikeControl and bikeBody stay as they were, so their users
// check for null.
void BikeAnimation::linkBike() {
    if (!player) player = &object();
    if (!crashSound) crashSound = object().get<AudioSource>();
    if (!myBike) {
        for (Object* p = object().parent(); p; p = p->parent())
            if (p->get<BikeControl>()) {
                myBike = p;
                break;
            }
    }
    if (!myBike) return;
    bikeControl = myBike->get<BikeControl>();
    bikeBody = myBike->get<RigidBody>();
}

bool BikeAnimation::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{names::kRiderFalls, &BikeAnimation::kaatuunytt},
                              {"katumieskaatuu", &BikeAnimation::katumieskaatuu},
                              {"driftaany", &BikeAnimation::driftaany},
                              {"eidriftaa", &BikeAnimation::eidriftaa},
                              {"pause", &BikeAnimation::pause}});
}

// The sound plays only while the rider still has a parent, so a rider already detached makes no
// second sound. A level end sends the record sound to the effects bank in place of the crash
// sound.
void BikeAnimation::kaatuunytt() {
    if (player && player->parent()) {
        if (levelEnd != 0) {
            if (Object* bank = scene().find(names::kEffectsSound)) bank->sendMessage(names::kPlayRecordSound);
        } else if (crashSound) {
            crashSound->play();
        }
        player->setParent(nullptr, true);
    }
    if (bikeControl) bikeControl->fall();
    katumieskaatuu();
}

void BikeAnimation::katumieskaatuu() {
    // A second call stops here, so the coins of a level end are paid once.
    if (fell == 1) return;
    fell = 1;

    // The rag-doll takes the name "Player"; this rider becomes "Player69".
    if (Object* spawn = scene().find(names::kMopedAssembly)) spawn->sendMessage(names::kCreateRigid);
    throwRagdoll();
    looseWheels();
    silenceTurbo();

    if (Object* menu = scene().find(names::kRideMenu))
        if (Object* first = menu->child(0)) first->hide();
    if (bikeControl) bikeControl->endRide();
    if (bikeBody) {
        bikeBody->setDrag(10);
        bikeBody->setAngularDrag(10);
    }
    silenceEngine();
    // At a level end the bank may still be playing the record sound, so it is muted only after a
    // plain fall.
    if (levelEnd == 0) setSourceVolume(scene(), names::kEffectsSound, 0);

    rewardLevelEnd();
    countingDown = 1;
}

void BikeAnimation::throwRagdoll() {
    Object* ragdoll = scene().find(names::kRider);
    // If the name still finds the animated rider, no swap has taken place and there is nothing to
    // throw.
    if (!ragdoll || ragdoll == player || ragdoll == &object() || !bikeBody) return;
    std::vector<RigidBody*> bodies;
    ragdoll->getAllInChildren(bodies);
    const Vec3 v = bikeBody->velocity();
    for (RigidBody* b : bodies) b->setVelocity(v);
}

void BikeAnimation::looseWheels() {
    const Vec3 push = (player ? player->right() : object().right()) * kWheelPush;
    const Vec3 v = bikeBody ? bikeBody->velocity() : Vec3{};
    // The radius matters only for a wheel with neither a body nor a box collider; 0.3 stands in
    // when no BikeControl is linked.
    const float radius = bikeControl ? bikeControl->wheelSet().setting.Radius : 0.3f;
    for (const char* name : {names::kWheelFront, names::kWheelBack}) {
        Object* wheel = myBike ? myBike->findChild(name) : scene().find(name);
        if (!wheel) continue;
        wheel->setParent(nullptr, true);
        RigidBody* body = wheel->get<RigidBody>();
        if (!body) {
            // The moped switches the wheel's own collider on and off with its
            // crash flag, which the next frame clears: the loose tyre trades
            // it for one on a child of its own so that it stays on the road.
            Object& tyre = scene().create("loosetyre", wheel);
            // Size and centre are copied before the old collider is removed, as `own` must not be
            // read afterwards.
            if (auto* own = wheel->get<BoxCollider>()) {
                tyre.add<BoxCollider>(own->size(), own->center());
                scene().removeComponent(own);
            } else {
                tyre.add<SphereCollider>(radius);
            }
            body = &wheel->add<RigidBody>();
            body->setMass(5);
        }
        // The loose wheel keeps the speed it had on the moped.
        body->setVelocity(v);
        body->addForce(push);
    }
}

void BikeAnimation::silenceEngine() {
    // The engine loops on "Low" and "High"; a moped that names them
    // otherwise is silenced through its own sound links.
    AudioSource* low = nullptr;
    AudioSource* high = nullptr;
    if (Object* o = scene().find("Low")) low = o->get<AudioSource>();
    if (Object* o = scene().find("High")) high = o->get<AudioSource>();
    // The fallback also covers an object found by name that carries no AudioSource.
    if (const EngineSound* engine = myBike ? myBike->get<EngineSound>() : nullptr) {
        if (!low) low = engine->lowLoop();
        if (!high) high = engine->highLoop();
    }
    for (AudioSource* s : {low, high})
        if (s) s->volume = 0;
}

void BikeAnimation::silenceTurbo() {
    Object* turbo = scene().find(names::kSound4);
    if (!turbo) return;
    if (AudioSource* s = turbo->get<AudioSource>()) s->volume = 0;
    if (TurboSound* t = turbo->get<TurboSound>()) t->ready = 0;
}

// With a world code of 3, level end 3 pays 75 coins and level end 1 pays 60, while level end 2
// pays 20000 whatever the world. Any other value returns early, leaving the menu to the countdown.
void BikeAnimation::rewardLevelEnd() {
    Store& store = runtime().store();
    const int worldCode = keys::worldCode.get(store);
    int amount = 0;
    std::string button, greeting;
    switch (levelEnd) {
        case 3: amount = worldCode * 25; button = "Next\nlevel"; greeting = "Congratulations!"; break;
        case 1: amount = worldCode * 20; button = "Next\nlevel"; greeting = "Good!"; break;
        case 2: amount = 20000; button = "Restart"; greeting = "Nice Lap!"; break;
        default: return;
    }
    // The total is built from the stored coins, not from the member, which only mirrors the
    // result.
    coins = keys::coins.get(store) + amount;
    keys::coins.set(store, coins);
    const int exp = bikeControl ? bikeControl->state().roundExp : 0;
    setText(scene(), names::kMenuRestartText, button);
    setText(scene(), names::kMenuInfo,
            greeting + "\n+" + std::to_string(amount) + " Coins\nRound exp: " + std::to_string(exp));
    showMenu();
}

void BikeAnimation::showMenu() {
    // The menu is brought into view by moving it to its parent's origin, so repeated calls do no
    // harm.
    if (Object* menu = scene().find(names::kRideMenu)) menu->setLocalPosition({0, 0, 0});
}

void BikeAnimation::onPhysicsStep() {
    // Clearing countingDown at the end makes this run once per fall. After a rewarded level end
    // the menu is already up, and the countdown still mutes the master volume.
    if (countingDown != 1) return;
    stepsSinceFall += 1;
    if (stepsSinceFall >= kMenuDelaySteps) {
        showMenu();
        countingDown = 0;
        setMasterVolume(0);
    }
}

void BikeAnimation::pause() {
    showMenu();
    silenceTurbo();
    if (myBike) holdMopedForPause(*myBike);
    setSourceVolume(scene(), names::kEffectsSound, 0);
    runtime().time().timeScale = 0;
}

void BikeAnimation::onUpdate(float) {
    // Read before the bikeControl check, so the back key pauses even with no moped linked.
    if (runtime().controls().backPresses() > 0) pause();
    if (!bikeControl) return;
    Object* body = bikeControl->setting().MainBody;
    if (player && body && player->parent() != body) player->setParent(body, true);
    // A crashed moped gets an upward force of 100 times its speed (4000 at speed 40) and is stood
    // upright, keeping only the rider's yaw. settleFall comes last, once the crash has been
    // handled.
    if (bikeControl->state().crashed) {
        if (bikeBody) bikeBody->addForce({0, bikeControl->state().speed * 100, 0});
        const float yaw = player ? player->euler().y : 0;
        myBike->setRotation(Quat::euler(0, yaw, 0));
        bikeControl->settleFall();
    }
}

}  // namespace fd
