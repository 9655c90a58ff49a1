/*
 * Spawns the player's moped, dresses it and handles the crash effects, overlays and profile around
 * it. Requests arrive by name in invoke, which runs the delayed second steps itself and sends the
 * rest to the member listed for that name. The methods share little state and find their objects
 * by scene-wide name, so renaming an object changes what later calls act on. Spawning comes before
 * dressing, which in turn reads the part stages afresh from the store. When a needed object is
 * missing, a method usually stops there and keeps what it has already done.
 */
#include "garage/moped_assembly.hpp"

#include <algorithm>
#include <vector>

#include "engine/runtime.hpp"
#include "garage/part_variants.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// Child i of o, or nullptr (a missing mount or variant ends the dressing).
Object* childAt(Object* o, int i) { return o && i >= 0 ? o->child(static_cast<size_t>(i)) : nullptr; }

}  // namespace

// The names compared by hand are the delayed halves of changeparts3, newplayer22 and newplayer33,
// which request them through invokeLater. They have no member of their own, so they must be caught
// before the table is searched.
bool MopedAssembly::invoke(std::string_view op) {
    if (op == "changeparts3step") {  // the timed step of changeparts3
        // Without the skid marks object the rows are left undressed, yet the operation still
        // counts as handled.
        if (Object* sk = scene().find(names::kSkidmarks)) sk->sendMessage("testtt");
        else return true;
        changepartsRows();
        return true;
    }
    if (op == "newplayer22step") {
        hintPanel("If you feel laggy\nTry to lower\nGraphic setting");
        return true;
    }
    if (op == "newplayer33step") {
        hintPanel("Powerful phones\nCan use High\nGraphic setting");
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"createplayermoped", &MopedAssembly::createplayermoped},
                              {"tuunaaomamopo", &MopedAssembly::tuunaaomamopo},
                              {"createrigid", &MopedAssembly::createrigid},
                              {"createexplosion", &MopedAssembly::createexplosion},
                              {"createenemyexplosion", &MopedAssembly::createenemyexplosion},
                              {"makeloading", &MopedAssembly::makeloading},
                              {"makeloading2", &MopedAssembly::makeloading2},
                              {"makeloading3", &MopedAssembly::makeloading3},
                              {"spawncoins", &MopedAssembly::spawncoins},
                              {"spawncoinspoltto", &MopedAssembly::spawncoinspoltto},
                              {"spawnexp", &MopedAssembly::spawnexp},
                              {"spawnexp2", &MopedAssembly::spawnexp2},
                              {"spawnexp3", &MopedAssembly::spawnexp3},
                              {"spawncoinslap", &MopedAssembly::spawncoinslap},
                              {"onlinewon", &MopedAssembly::onlinewon},
                              {"spawncoinswheelie", &MopedAssembly::spawncoinswheelie},
                              {"spawnstuntcoins3", &MopedAssembly::spawnstuntcoins3},
                              {"spawnstuntcoins5", &MopedAssembly::spawnstuntcoins5},
                              {"spawnstorebike", &MopedAssembly::spawnstorebike},
                              {"spawnstorebike2", &MopedAssembly::spawnstorebike2},
                              {"newplayer22", &MopedAssembly::newplayer22},
                              {"newplayer33", &MopedAssembly::newplayer33},
                              {"newplayergarage", &MopedAssembly::newplayergarage},
                              {"resetcareer", &MopedAssembly::resetcareer},
                              {"changeparts", &MopedAssembly::changeparts},
                              {"changeparts3", &MopedAssembly::changeparts3},
                              {"changeparts2", &MopedAssembly::changeparts2},
                              {"changepartsmenu", &MopedAssembly::changepartsmenu},
                              {"colorize", &MopedAssembly::colorize}});
}

// The world code is read once here, so a later change in the store does not reach `worldCode`. In
// worlds other than these two no moped is spawned at start, though "createplayermoped" can still
// be asked for by name.
void MopedAssembly::onStart() {
    worldCode = keys::worldCode.get(runtime().store());
    if (worldCode == worlds::kCity || worldCode == worlds::kHighway) createplayermoped();
}

// The order matters when something is missing: without the spawn place or template nothing
// appears, and without the main camera the moped stands in the scene under its name but stays
// undressed.
void MopedAssembly::createplayermoped() {
    Scene& s = scene();
    mopedNumber = keys::mopedInUse.get(runtime().store());
    Object* place = s.find(names::kSpawnPlace);
    if (!place) return;
    Object* moped = s.instantiate(names::mopedTemplate(mopedNumber), place->position(), place->rotation());
    if (!moped) return;
    moped->setLocalPosition(place->position());
    // This fixed turn replaces the rotation taken from the spawn place, so turning the place does
    // not turn the moped.
    moped->setLocalEuler({0, 90, 0});
    moped->setName(names::kPlayerMoped);
    Object* cam = s.find(names::kMainCamera);
    if (!cam) return;
    cam->sendMessage("newtarget");
    tuunaaomamopo();
    // Moped 8 keeps the dial face the scene already has; moped 9 and up get `mittarihidas`.
    if (mopedNumber > 8) {
        auto* ring = findOn<UiImage>(s, "mittarinumerot");
        if (!ring) return;
        ring->sprite = mittarihidas;
    }
}

// Dresses whatever moped parts the scene holds under the mount names. The mounts are passed on
// unchecked, so a null mount is left to showPartVariants, and its false result ends the dressing
// before the wheel, paint and skid marks are touched.
void MopedAssembly::tuunaaomamopo() {
    Store& st = runtime().store();
    for (int i = 0; i < 7; ++i) partStage[static_cast<size_t>(i)] = keys::partInUse(i).get(st);

    Scene& s = scene();
    PartMounts mounts;
    mounts.exhaust = s.find(names::kExhaustMount);
    mounts.turbo = s.find(names::kTurboMount);
    mounts.rearWheel = s.find(names::kWheelBack);
    mounts.frontWheel = s.find(names::kWheelFront);
    mounts.nitro = s.find(names::kNitroMount);
    mounts.chassis = s.find(names::kChassisMount);
    if (!showPartVariants(mounts, partStage)) return;

    moveRearWheelToMarker();
    Object* paint = s.find(names::kSavePaintButton);
    if (!paint) return;
    // The saved colours are applied by the paint button's own object, so a scene without that
    // button keeps the template's colours and skips the steps below.
    paint->sendMessage(names::kLoadMopedColors);
    Object* skids = s.find(names::kSkidmarks);
    if (!skids) return;
    skids->sendMessage("testtt");
    // When the first object is already gone, as on a repeated dressing, the method ends here
    // without looking for the second.
    for (const char* discs : {"etujarrulevyparent", "takajarrulevyparent"}) {
        Object* d = s.find(discs);
        if (!d) return;
        s.remove(d);
    }
}

// Takes just x from the marker and keeps each object's own height and z: a marker at x 1.2 moves a
// wheel from (1.0, 0.3, 0) to (1.2, 0.3, 0). The value is read once before the loop, so both
// objects get the same x even if moving the first one shifts the marker. The older dressing in
// changepartsRows ends with this step too.
void MopedAssembly::moveRearWheelToMarker() {
    Scene& s = scene();
    Object* marker = s.find("takarenkaanpaikka");
    if (!marker) return;
    const float x = marker->position().x;
    for (const char* name : {"WheelBack", "WheelBackWheelContact"}) {
        Object* o = s.find(name);
        if (!o) return;
        Vec3 p = o->position();
        o->setPosition({x, p.y, p.z});
    }
}

void MopedAssembly::createrigid() {
    Scene& s = scene();
    Object* rider = s.find(names::kRider);
    if (!rider) return;
    // The rag-doll takes the rider's place and pose in the world, and the
    // speed the moped had, so that it tumbles on from where the rider sat.
    Object* doll = s.instantiate(playerrigid, rider->position(), rider->rotation());
    // The doll is made before the rider is touched, so a missing template leaves the rider in
    // place.
    if (!doll) return;
    if (Object* moped = s.find(names::kPlayerMoped)) {
        if (auto* body = moped->get<RigidBody>()) {
            std::vector<RigidBody*> parts;
            doll->getAllInChildren(parts);
            // Giving each body the same velocity lets the doll set off as one piece.
            for (RigidBody* b : parts) b->setVelocity(body->velocity());
        }
    }
    // The rider is parked far away instead of being removed. It has to leave its parent first, or
    // the position below would count from the moped and move along with it.
    rider->setParent(nullptr, true);
    rider->setLocalPosition({9990, 99990, 99990});
    // The old rider gives up the name before the doll takes it, so a lookup of names::kRider finds
    // the doll from here on.
    rider->setName("Player69");
    doll->setName(names::kRider);
}

// The explosion gets no parent, so it stays where the moped was at this moment.
void MopedAssembly::createexplosion() {
    Object* moped = scene().find(names::kPlayerMoped);
    if (!moped) return;
    scene().instantiate(explosion_, moped->position(), Quat{});
}

void MopedAssembly::createenemyexplosion() {
    Scene& s = scene();
    Object* place = s.find(names::kOpponentPlace);
    if (!place) return;
    Object* boom = s.instantiate(explosion_, place->position(), Quat{});
    Object* enemy = s.find(names::kOpponent);
    // The explosion already exists by now; with no opponent to attach it to, it simply stays at
    // the place.
    if (!boom || !enemy) return;
    // As a child of the opponent the explosion travels with it, unlike the player's.
    boom->setParent(enemy, true);
}

// Shared by the loading overlays and the hint panels. The text goes into the first child of the
// copy; if that child or its text is missing, the panel still shows with the template's own
// wording.
void MopedAssembly::overlay(const std::string& templ, const std::string& text) {
    Scene& s = scene();
    Object* canvas = s.find(names::kCanvas);
    if (!canvas) return;
    Object* o = s.instantiate(templ);
    if (!o) return;
    // The parent is set first because the local position on the next line counts from it.
    o->setParent(canvas, false);
    o->setLocalPosition({0, 0, 0});
    auto* t = childAt(o, 0) ? o->child(0)->get<UiText>() : nullptr;
    if (t) t->text = text;
}

void MopedAssembly::makeloading() { overlay(loadingicon, loadingtext); }
void MopedAssembly::makeloading2() { overlay(loadingicon2, loadingtext); }
void MopedAssembly::makeloading3() { overlay(loadingicon, "Bike is broken\nLoading garage..."); }

// All three name displays must be found before anything is stored, so a scene lacking one of them
// leaves the saved profile untouched. The random number makes names such as "Driver42"; nothing
// checks whether a name is already in use.
void MopedAssembly::newplayergarage() {
    Scene& s = scene();
    const std::string name = "Driver" + std::to_string(runtime().random().rangeInclusive(0, 9999998));
    auto* nameText = findOn<UiText>(s, "nametext");
    if (!nameText) return;
    nameText->text = name;
    auto* fieldText = findOn<UiText>(s, "inputfieldtextt");
    if (!fieldText) return;
    fieldText->text = name;
    auto* field = findOn<UiInputField>(s, "InputFieldname");
    if (!field) return;
    field->text = name;
    Store& st = runtime().store();
    keys::playerName.set(st, name);
    keys::bestReaction.set(st, 6.0f);
    keys::bestTimeEighth.set(st, 666.0f);
    keys::bestTimeQuarter.set(st, 666.0f);
    keys::bestTimeMile.set(st, 666.0f);
    keys::difficulty.set(st, 0);
}

// The store is emptied before the scene loads, so the garage starts without the old values. This
// drops everything kept in the store, including the player name.
void MopedAssembly::resetcareer() {
    runtime().store().deleteAll();
    runtime().loadScene(scenes::kGarage);
}

}  // namespace fd
