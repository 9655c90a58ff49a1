/*
 * Drives the computer rider of a drag race and dresses the moped it is shown on. onCreated takes
 * its figures from per-world tables and vaihavastus spawns a moped stripped of its riding parts,
 * which dressing later renames, fits with rims and paints before asking for the player's moped.
 * startrace then sets it going: onPhysicsStep waits out the reaction, pushes the body, fires the
 * nitro and poses the display moped, until onTrigger meets the finish and reports it to the race.
 */
#include "modes/opponent.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "garage/paint_shop.hpp"
#include "modes/drag_race.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_animation.hpp"
#include "ride/bike_control.hpp"
#include "ride/bike_views.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

bool Opponent::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"vaihavastus", &Opponent::vaihavastus},
                              {"makeeasey", &Opponent::makeeasey},
                              {"makeeasy2", &Opponent::makeeasy2},
                              {"makemedium", &Opponent::makemedium},
                              {"makehard", &Opponent::makehard},
                              {"makehard2", &Opponent::makehard2},
                              {"startrace", &Opponent::startrace},
                              {"dressing", &Opponent::dressing},
                              {"releasecolliders", &Opponent::releasecolliders}});
}

// World codes count from 1 and table rows from 0. With six rows, code 3 gives row 2, code 9 is
// held at row 5 and code 0 at row 0. The reactions table sets the row count for all the tables.
int Opponent::tableIndex() const {
    int n = static_cast<int>(reactions.size());
    if (n == 0) return -1;
    return std::clamp(worldCode - 1, 0, n - 1);
}

template <class T>
T Opponent::entry(const std::vector<T>& table, T fallback) const {
    // A table shorter than reactions, or an empty set, yields the fallback instead of reading past
    // its end.
    int i = tableIndex();
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : fallback;
}

// The x at which nitro fires, by world code. Code 250 with offset -3 gives 790 - 3 = 787;
// onCreated draws the offset from -5 to 4.
float Opponent::nitroPoint(int w, int offset) {
    float base = w <= 100 ? 515.0f : w <= 400 ? 790.0f : 1600.0f;
    return static_cast<float>(offset) + base;
}

void Opponent::onCreated() {
    Random& rnd = runtime().random();
    worldCode = keys::worldCode.get(runtime().store());
    if (isFreeRide(worldCode)) {
        scene().remove(&object());
        onTrack = 0;
    } else if (onTrack == 1) {
        body = object().get<RigidBody>();
        // The spread of 0.05 either way is added before the value goes to the race and the
        // on-screen text below, so both match the delay that onPhysicsStep waits for.
        reaction = entry(reactions, reaction) + rnd.rangeFloat(-0.05f, 0.05f);
        topSpeed = entry(topSpeeds, topSpeed);
        acceleration = entry(accelerations, acceleration);
        nitroOffset = rnd.rangeInclusive(-5, 4);
        vaihavastus();
    }
    if (Object* g = scene().find(names::kRace))
        if (auto* race = g->get<DragRace>()) race->setOpponentReaction(reaction);
    if (Object* t = scene().find(names::kOpponentReaction))
        if (auto* tx = t->get<UiText>()) tx->text = "0" + formatNumber(reaction, "#.##");
}

void Opponent::vaihavastus() {
    Scene& s = scene();
    poseDraw = runtime().random().rangeInclusive(0, 9);
    // Set ahead of the early returns, so the nitro's speed gain works even when no display moped
    // can be placed.
    nitroBoost = entry(nitros, 0);
    Object* place = s.find(names::kOpponentPlace);
    if (!place) return;
    const int moped = std::max(1, entry(mopeds, 1));
    Vec3 at = place->position() + Vec3{0.3f, 0.2f, 0};
    Object* m = s.instantiate(names::mopedTemplate(moped), at, Quat::euler(0, 90, 0));
    if (!m) return;
    m->setPosition(at);
    m->setLocalEuler({0, 90, 0});
    m->setName("vastusmopo");
    m->setParent(place);
    m->setTag("");
    // A display moped: no riding and no body of its own (its views then
    // have nothing to show).
    s.removeComponent(m->get<BikeControl>());
    s.removeComponent(m->get<RigidBody>());
    removeBikeViews(s, *m);
    // The rider goes with them at once: it holds on to the moped's bike
    // component and body, which leave at the end of this step.
    if (Object* rider = m->findChild(names::kRider)) s.removeComponent(rider->get<BikeAnimation>());
    object().invokeLater("dressing", 0.1f);
    // releasecolliders looks for the wheels under the names that dressing gives them, so it has to
    // run after it.
    object().invokeLater("releasecolliders", 0.2f);
}

// Renames the display moped's parts so that the standard names are free. Name lookups made for the
// player's moped would otherwise find the opponent's parts, which is why the request to spawn it
// is the last step.
void Opponent::dressing() {
    Scene& s = scene();
    auto rename = [&](const char* from, const char* to) -> Object* {
        Object* o = s.find(from);
        if (o) o->setName(to);
        return o;
    };
    if (Object* p = rename(names::kRider, "Enemyplayer")) s.removeComponent(p->get<BikeAnimation>());
    Object* main = s.find(" Main");
    if (!main) main = s.find(names::kMopedBody);
    if (main) main->setName("enemymain");
    displayBody = main;
    rename(names::kRiderSkin, "EnemySkin_Mesh");
    rename(names::kRiderHelmet, "Enemyhelmet");
    rename(names::kExhaustMount, "putkenpaikkaenemy");
    rename(names::kTurboMount, "turbonpaikkaenemy");
    dressChassis(std::max(0, entry(chassis, 0)));
    rename(names::kViewpointRig, "nitrochild");
    const int rim = std::max(0, entry(rims, 0));
    rearWheel = dressWheel(names::kWheelBack, "WheelBackenemy", 8, rim);
    frontWheel = dressWheel(names::kWheelFront, "WheelFrontenemy", 7, rim);
    rename(names::kRiderCalf, " L Calft enemy");
    rename(names::kNitroMount, "nitronpaikkaenemy");
    dropStandIns();
    if (Object* mark = rename(names::kRearAxleMark, "takarenkaanpaikkaenemy"))
        if (rearWheel) {
            // Only x is moved onto the axle mark; the wheel keeps its height and sideways place.
            Vec3 p = rearWheel->position();
            p.x = mark->position().x;
            rearWheel->setPosition(p);
        }
    for (const char* name : {names::kBodyCollider, names::kFrontDisc, names::kRearDisc})
        if (Object* o = s.find(name)) s.remove(o);
    if (body) body->setConstraints(Freeze::RotationZ);
    if (auto* box = object().get<BoxCollider>()) box->setTrigger(false);
    // Cleared tags keep later searches by tag from picking up the opponent's chassis and rims.
    for (const char* tag : {names::kChassisTag, names::kRimTag, names::kRearRimTag})
        for (Object* o : s.findAllWithTag(tag)) o->setTag("");
    paintOpponent();
    if (Object* b = s.find(names::kMopedAssembly)) b->sendMessage(names::kSpawnPlayerMoped);
}

// The chassis variant of the table, the others hidden.
void Opponent::dressChassis(int variant) {
    Object* ch = scene().find(names::kChassisMount);
    if (!ch) return;
    ch->setName("chassisparentenemy");
    Object* variants = ch->child(0);
    if (!variants) return;
    for (size_t i = 0; i < 3; ++i)
        if (Object* v = variants->child(i)) v->setActive(false);
    // A variant with no matching child leaves the first three hidden.
    if (Object* v = variants->child(static_cast<size_t>(variant))) v->setActive(true);
}

// A wheel renamed for the opponent, with the rim of the table in place of
// the stock one and its own box collider on until the colliders are let go.
Object* Opponent::dressWheel(const char* from, const char* to, size_t first, int rim) {
    Object* w = scene().find(from);
    if (!w) return nullptr;
    w->setName(to);
    if (Object* v = w->child(0)) {
        // The stock rim is child `first` and the others follow it: for the rear wheel, rim 2 is
        // child 8 + 2 = 10. Rim 0 is the stock one itself, so it must be switched off before the
        // pick is switched on, not after.
        if (Object* stock = v->child(first)) stock->setActive(false);
        if (Object* pick = v->child(first + static_cast<size_t>(rim))) pick->setActive(true);
    }
    if (auto* box = w->get<BoxCollider>()) box->setEnabled(true);
    return w;
}

// The display moped's wheel contacts and kickstand are not needed.
void Opponent::dropStandIns() {
    Scene& s = scene();
    for (const char* wheel : {names::kWheelBack, names::kWheelFront})
        if (Object* c = s.find(std::string(wheel) + names::kWheelContactSuffix)) {
            c->setName(std::string(wheel) + names::kWheelContactSuffix + "enemy");
            s.remove(c);
        }
    if (Object* k = s.find(names::kKickstand)) {
        k->setName("kickstandparent2");
        if (Object* c = k->child(0)) c->setActive(false);
    }
}

void Opponent::paintOpponent() {
    // The opponent's paint: entry `paints` of the paint palette; objects
    // that cannot take paint still lose their tag.
    int i = entry(paints, 0);
    // A palette index out of range leaves this null; the parts then keep their materials, but are
    // still untagged or labelled below.
    std::shared_ptr<Material> paint;
    if (i >= 0 && i < static_cast<int>(palette.size()))
        paint = Material::make("enemypaint", palette[static_cast<size_t>(i)]);
    auto apply = [&](Object& o) {
        if (auto* r = o.get<MeshRenderer>(); r && paint)
            for (auto& m : r->materials) m = paint;
    };
    for (Object* o : scene().findAllWithTag(names::kBodyTag)) {
        apply(*o);
        o->setTag("");
    }
    // The moped templates carry the body panels as a label: they are the
    // display moped's (the player's moped is spawned after this), painted
    // and marked as used so that the player's paint never finds them.
    const std::string used = usedPaintLabel(names::kBodyTag);
    for (Object* o : scene().findAllWithLabel(names::kBodyTag)) {
        if (o->hasLabel(used)) continue;
        apply(*o);
        o->addLabel(used);
    }
}

// Switches off the wheel boxes that dressWheel turned on, about a tenth of a second after
// dressing.
void Opponent::releasecolliders() {
    for (const char* name : {"WheelBackenemy", "WheelFrontenemy"})
        if (Object* w = scene().find(name))
            if (auto* box = w->get<BoxCollider>()) box->setEnabled(false);
}

// Takes effect once however often it is called. The other make methods change the current figures
// on every call, so their effects add up.
void Opponent::makeeasey() {
    if (easedOnce == 1) return;
    easedOnce = 1;
    acceleration -= 2;
    topSpeed -= 6;
}
void Opponent::makeeasy2() {
    acceleration -= 1;
    topSpeed -= 3;
}
void Opponent::makemedium() { topSpeed += 2; }
void Opponent::makehard() {
    topSpeed += 9;
    acceleration += 1;
}
void Opponent::makehard2() {
    acceleration += 2;
    topSpeed += 15;
}

// May be called on several steps in a row: the sideways push is given only while racing is 0. The
// push is drawn as 0 or 1, so about half the starts get none.
void Opponent::startrace() {
    if (!body) return;
    body->setConstraints(Freeze::PositionY | Freeze::PositionZ);
    if (racing == 0) {
        float r = static_cast<float>(runtime().random().rangeInclusive(0, 1));
        body->addForce({0, 0, r}, ForceMode::Impulse, ForceSpace::Local);
    }
    racing = 1;
}

void Opponent::onUpdate(float) {
    // The factor 2.5 puts speed on the scale of topSpeed: a velocity of 40 reads as 100. For codes
    // from kCity up, speed is not updated here.
    if (onTrack == 1 && worldCode < worlds::kCity && body) speed = body->velocity().length() * 2.5f;
}

void Opponent::onPhysicsStep() {
    if (onTrack != 1 || racing != 1 || !body) return;
    // The clock starts with startrace, not with the scene. A reaction of 0.31 holds the opponent
    // for 15 steps, and it moves off on the 16th, at 0.32.
    clock += 0.02f;
    if (clock <= reaction) return;
    const float x = object().position().x;
    // Runs ahead of the speed test so that the raised top speed already counts in this step.
    fireNitro(x);
    // The push stops 10 short of the top speed: with topSpeed 100 it acts only below 90. The minus
    // sign drives the body against its own right axis.
    if (speed < topSpeed - 10) body->addForce(object().right() * (-0.9f * acceleration), ForceMode::Force);
    // Both wheels turn on by the same 15 degrees a step.
    static const Quat spinStep = Quat::euler(15, 0, 0);
    for (Object* w : {rearWheel, frontWheel})
        if (w) w->setLocalRotation(w->localRotation() * spinStep);
    if (displayBody) pose(x);
}

// Past its point the nitro of the table fires once: the flame shows and the
// top speed rises.
void Opponent::fireNitro(float x) {
    // A table value below 2 means no nitro, and nitroFired keeps the gain from being added on
    // every later step.
    if (nitroBoost < 2 || nitroFired != 0 || !(x > nitroPoint(worldCode, nitroOffset))) return;
    nitroFired = 1;
    if (Object* n = scene().find("nitrochild"))
        if (Object* flame = n->child(2)) flame->setActive(true);
    // A boost of 4 adds 12 up to code 100 and 20 above it.
    topSpeed += static_cast<float>(nitroBoost) * (worldCode <= 100 ? 3.0f : 5.0f);
}

// The display moped's wheelie pose on some races: up between x 308 and 342
// (322 in world 3), then back level.
void Opponent::pose(float x) {
    // poseDraw is drawn from 0 to 9, so two values of ten pose: about one race in five. World 3
    // poses whatever the draw.
    const bool posing = poseDraw == 4 || poseDraw == 5;
    if ((posing && x > 308 && x < 342) || (worldCode == 3 && x > 308 && x < 322)) {
        static const Quat up = Quat{-0.2f, 0.7f, 0.2f, 0.7f}.normalized();
        // Each step covers a twentieth of the turn still left, so the front rises fast at first
        // and then eases in.
        displayBody->setRotation(slerp(displayBody->rotation(), up, 0.05f));
        return;
    }
    if ((posing && x > 342) || (worldCode == 3 && x > 322)) {
        static const Quat level = Quat{0, 0.7f, 0, 0.7f}.normalized();
        float angle = angleBetween(displayBody->rotation(), level);
        if (angle <= 0.0f) {
            displayBody->setRotation(level);
        } else {
            // Limits the way back to 0.3 a step, in the unit of angleBetween: 3 left gives t =
            // 0.1. Under 0.3 left, t is capped at 1 and the pose lands exactly level. The branch
            // above keeps a zero angle out of the division.
            float t = std::min(1.0f, 0.3f / angle);
            displayBody->setRotation(slerp(displayBody->rotation(), level, t));
        }
    }
}

void Opponent::onTrigger(const Contact& c) {
    if (onTrack != 1 || !c.other || c.other->tag() != names::kFinishTag) return;
    if (Object* n = scene().find("nitrochild"))
        if (Object* ch = n->child(0)) ch->setActive(false);
    DragRace* race = nullptr;
    if (Object* g = scene().find(names::kRace)) race = g->get<DragRace>();
    // The race gets the speed before enemymaaliin is called, so it is already in place when the
    // finish is handled.
    if (race) race->setOpponentSpeed(speed);
    if (Object* t = scene().find(names::kOpponentSpeed))
        if (auto* tx = t->get<UiText>()) tx->text = formatNumber(speed, "#");
    if (race) race->enemymaaliin();
    if (Object* first = object().child(0)) first->setLocalEuler({0, 180, 0});
    // Ends the push, wheel spin and posing in onPhysicsStep; the body keeps whatever velocity it
    // has.
    racing = 0;
}

}  // namespace fd
