/*
 * Drives the opponent of a drag race from its table figures to its finish. onCreated picks the row
 * for the stored world code and has a display moped built, which dressing renames and fits out 0.1
 * seconds later before asking for the player's moped. The difficulty calls shift maxspeed and
 * acceleration. startrace sets liikkuu, after which the physics step waits out the reaction time
 * and pushes the body. The finish trigger hands speed and arrival to gamelogic and clears liikkuu,
 * which ends the pushing.
 */
#include "modes/enemy.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "modes/gamelogic.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_animation.hpp"
#include "ride/bike_control.hpp"
#include "state/numbers.hpp"
#include "state/worlds.hpp"

namespace fd {

bool enemy::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"vaihavastus", &enemy::vaihavastus},
                              {"makeeasey", &enemy::makeeasey},
                              {"makeeasy2", &enemy::makeeasy2},
                              {"makemedium", &enemy::makemedium},
                              {"makehard", &enemy::makehard},
                              {"makehard2", &enemy::makehard2},
                              {"startrace", &enemy::startrace},
                              {"dressing", &enemy::dressing},
                              {"releasecolliders", &enemy::releasecolliders}});
}

int enemy::tableIndex() const {
    int n = static_cast<int>(reactions.size());
    // An empty table is answered here because std::clamp must not get an upper bound below its
    // lower one.
    if (n == 0) return -1;
    return std::clamp(maa - 1, 0, n - 1);
}

// The index is bounded by the length of reactions alone, so a shorter table is checked again here
// and gives the fallback instead of a read past its end.
template <class T>
T enemy::entry(const std::vector<T>& table, T fallback) const {
    int i = tableIndex();
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : fallback;
}

// With the offset of -5 to 4 drawn in onCreated, code 100 fires between 510 and 519, while code
// 101 already belongs to the 790 band.
float enemy::nitroPoint(int w, int offset) {
    float base = w <= 100 ? 515.0f : w <= 400 ? 790.0f : 1600.0f;
    return static_cast<float>(offset) + base;
}

void enemy::onCreated() {
    Random& rnd = runtime().random();
    maa = runtime().store().getInt("maa");
    if (isFreeRide(maa)) {
        scene().remove(&object());
        // With onkorata at 0 the update, physics and trigger methods do nothing, even if the
        // object outlives the remove call for a moment.
        onkorata = 0;
    } else if (onkorata == 1) {
        mybody = object().get<RigidBody>();
        // The spread is up to 0.05 either way, so a table value of 0.3 ends up between 0.25 and
        // 0.35.
        reaction = entry(reactions, reaction) + rnd.rangeFloat(-0.05f, 0.05f);
        maxspeed = entry(maxspeeds, maxspeed);
        acceleration = entry(accelerations, acceleration);
        randomnitrometer = rnd.rangeInclusive(-5, 4);
        vaihavastus();
    }
    if (Object* g = scene().find("gamelogic"))
        if (auto* gl = g->get<gamelogic>()) gl->enemyreaction = reaction;
    if (Object* t = scene().find("enemytime3"))
        if (auto* tx = t->get<UiText>()) tx->text = "0" + formatNumber(reaction, "#.##");
}

void enemy::vaihavastus() {
    Scene& s = scene();
    randomact = runtime().random().rangeInclusive(0, 9);
    nitrois = entry(nitro, 0);
    Object* place = s.find("enemyplacee");
    if (!place) return;
    int moped = std::max(1, entry(enemybiketype, 1));
    Vec3 at = place->position() + Vec3{0.3f, 0.2f, 0};
    Object* m = s.instantiate("mopo" + std::to_string(moped), at, Quat::euler(0, 90, 0));
    if (!m) return;
    m->setPosition(at);
    m->setLocalEuler({0, 90, 0});
    m->setName("vastusmopo");
    m->setParent(place);
    m->setTag("");
    s.removeComponent(m->get<BikeControl>());
    s.removeComponent(m->get<RigidBody>());
    // The rider goes with them at once: it holds on to the moped's bike
    // component and body, which leave at the end of this step.
    if (Object* rider = m->findChild("Player")) s.removeComponent(rider->get<BikeAnimation>());
    object().invokeLater("dressing", 0.1f);
    // Has to come later than dressing, as it looks for the wheel names given there.
    object().invokeLater("releasecolliders", 0.2f);
}

// Parts are found by name across the scene, and the player's moped may bring the same names. The
// renames must therefore be done before the createplayermoped message at the end, or a search
// could hit the wrong moped.
void enemy::dressing() {
    Scene& s = scene();
    auto rename = [&](const char* from, const char* to) -> Object* {
        Object* o = s.find(from);
        if (o) o->setName(to);
        return o;
    };
    if (Object* p = rename("Player", "Enemyplayer")) s.removeComponent(p->get<BikeAnimation>());
    Object* main = s.find(" Main");
    if (!main) main = s.find("Main");
    if (main) main->setName("enemymain");
    omamain = main;
    rename("Skin_Mesh", "EnemySkin_Mesh");
    rename("helmet", "Enemyhelmet");
    rename("putkenpaikka", "putkenpaikkaenemy");
    rename("turbonpaikka", "turbonpaikkaenemy");
    if (Object* ch = rename("chassisparent", "chassisparentenemy")) {
        if (Object* variants = ch->child(0)) {
            for (size_t i = 0; i < 3; ++i)
                if (Object* v = variants->child(i)) v->setActive(false);
            if (Object* v = variants->child(static_cast<size_t>(std::max(0, entry(chasis, 0))))) v->setActive(true);
        }
    }
    rename("Components", "nitrochild");
    int rim = std::max(0, entry(rims, 0));
    auto wheel = [&](const char* from, const char* to, size_t first) -> Object* {
        Object* w = rename(from, to);
        if (!w) return nullptr;
        if (Object* v = w->child(0)) {
            // Off before on matters for rim 0, where both lines address the same child and it must
            // end up active. With rim 3 the back wheel switches off child 8 and shows child 11.
            if (Object* stock = v->child(first)) stock->setActive(false);
            if (Object* pick = v->child(first + static_cast<size_t>(rim))) pick->setActive(true);
        }
        if (auto* box = w->get<BoxCollider>()) box->setEnabled(true);
        return w;
    };
    vanne = wheel("WheelBack", "WheelBackenemy", 8);
    vanne2 = wheel("WheelFront", "WheelFrontenemy", 7);
    rename(" L Calf", " L Calft enemy");
    rename("nitronpaikka", "nitronpaikkaenemy");
    for (const char* name : {"WheelBackWheelContact", "WheelFrontWheelContact"})
        if (Object* c = s.find(name)) {
            c->setName(std::string(name) + "enemy");
            s.remove(c);
        }
    if (Object* k = rename("kickstandparent", "kickstandparent2"))
        if (Object* c = k->child(0)) c->setActive(false);
    if (Object* mark = rename("takarenkaanpaikka", "takarenkaanpaikkaenemy"))
        if (vanne) {
            Vec3 p = vanne->position();
            p.x = mark->position().x;
            vanne->setPosition(p);
        }
    for (const char* name : {"Collider", "etujarrulevyparent", "takajarrulevyparent"})
        if (Object* o = s.find(name)) s.remove(o);
    if (mybody) mybody->setConstraints(Freeze::RotationZ);
    if (auto* box = object().get<BoxCollider>()) box->setTrigger(false);
    // These searches cover the whole scene, so they too must run before the player's moped is
    // created, or it would lose its tags.
    for (const char* tag : {"chassis", "rim", "rim1"})
        for (Object* o : s.findAllWithTag(tag)) o->setTag("");
    paintOpponent();
    if (Object* b = s.find("bikespawn")) b->sendMessage("createplayermoped");
}

void enemy::paintOpponent() {
    // The opponent's paint: entry `color` of the paint palette; objects that
    // cannot take paint still lose their tag.
    int i = entry(color, 0);
    std::shared_ptr<Material> paint;
    if (i >= 0 && i < static_cast<int>(maalit.size()))
        paint = Material::make("enemypaint", maalit[static_cast<size_t>(i)]);
    for (Object* o : scene().findAllWithTag("body")) {
        if (auto* r = o->get<MeshRenderer>(); r && paint)
            for (auto& m : r->materials) m = paint;
        o->setTag("");
    }
}

void enemy::releasecolliders() {
    for (const char* name : {"WheelBackenemy", "WheelFrontenemy"})
        if (Object* w = scene().find(name))
            if (auto* box = w->get<BoxCollider>()) box->setEnabled(false);
}

void enemy::makeeasey() {
    // The flag lets this cut apply once; the other difficulty calls have no such guard and add up
    // when repeated.
    if (easynow == 1) return;
    easynow = 1;
    acceleration -= 2;
    maxspeed -= 6;
}
void enemy::makeeasy2() {
    acceleration -= 1;
    maxspeed -= 3;
}
// The difficulty calls shift values that onCreated loads, so they must come after it. A maxspeed
// of 60 becomes 62 here, 69 with makehard and 75 with makehard2.
void enemy::makemedium() { maxspeed += 2; }
void enemy::makehard() {
    maxspeed += 9;
    acceleration += 1;
}
void enemy::makehard2() {
    acceleration += 2;
    maxspeed += 15;
}

void enemy::startrace() {
    if (!mybody) return;
    mybody->setConstraints(Freeze::PositionY | Freeze::PositionZ);
    // A repeated call finds liikkuu at 1 and adds no second impulse.
    if (liikkuu == 0) {
        float r = static_cast<float>(runtime().random().rangeInclusive(0, 1));
        mybody->addForce({0, 0, r}, ForceMode::Impulse, ForceSpace::Local);
    }
    liikkuu = 1;
}

void enemy::onUpdate(float) {
    // The factor sets the scale that maxspeed is compared on: a velocity of 20 counts as 50. For
    // codes of 1000 and up, speed keeps its last value.
    if (onkorata == 1 && maa < 1000 && mybody) speed = mybody->velocity().length() * 2.5f;
}

void enemy::onPhysicsStep() {
    if (onkorata != 1 || liikkuu != 1 || !mybody) return;
    mytimer += 0.02f;
    // The timer counts only once startrace has run, so a reaction of 0.3 holds the push back for
    // about 15 steps.
    if (mytimer <= reaction) return;
    float x = object().position().x;
    // nitroison limits the boost to one; without it maxspeed would grow on every step past the
    // point. An entry of 2 adds 6 up to code 100 and 10 above it, while an entry of 1 never fires.
    if (nitrois >= 2 && nitroison == 0 && x > nitroPoint(maa, randomnitrometer)) {
        nitroison = 1;
        if (Object* n = scene().find("nitrochild"))
            if (Object* flame = n->child(2)) flame->setActive(true);
        maxspeed += static_cast<float>(nitrois) * (maa <= 100 ? 3.0f : 5.0f);
    }
    // Pushing stops 10 short of maxspeed: with 60, force is applied only while speed is below 50.
    if (speed < maxspeed - 10) mybody->addForce(object().right() * (-0.9f * acceleration), ForceMode::Force);
    for (Object* w : {vanne, vanne2})
        if (w) w->setLocalRotation(w->localRotation() * Quat::euler(15, 0, 0));
    if (!omamain) return;
    bool posing = randomact == 4 || randomact == 5;
    // Two of the ten randomact values pose. When world code 3 also draws one of them, the longer
    // stretch to 342 wins, because this branch returns before the lowering one.
    if ((posing && x > 308 && x < 342) || (maa == 3 && x > 308 && x < 322)) {
        Quat up = Quat{-0.2f, 0.7f, 0.2f, 0.7f}.normalized();
        omamain->setRotation(slerp(omamain->rotation(), up, 0.05f));
        return;
    }
    if ((posing && x > 342) || (maa == 3 && x > 322)) {
        Quat level = Quat{0, 0.7f, 0, 0.7f}.normalized();
        float angle = angleBetween(omamain->rotation(), level);
        if (angle <= 0.0f) {
            omamain->setRotation(level);
        } else {
            // Limits the turn to 0.3 per step in the unit of angleBetween: with 30 left t is 0.01,
            // and with less than 0.3 left it is capped at 1 and lands on level. The branch above
            // keeps a zero angle out of the division.
            float t = std::min(1.0f, 0.3f / angle);
            omamain->setRotation(slerp(omamain->rotation(), level, t));
        }
    }
}

void enemy::onTrigger(const Contact& c) {
    if (onkorata != 1 || !c.other || c.other->tag() != "maali") return;
    if (Object* n = scene().find("nitrochild"))
        if (Object* ch = n->child(0)) ch->setActive(false);
    gamelogic* gl = nullptr;
    if (Object* g = scene().find("gamelogic")) gl = g->get<gamelogic>();
    // Stored before enemymaaliin is called, so the speed is in place when the finish is handled.
    if (gl) gl->enemyspeed = speed;
    if (Object* t = scene().find("enemytime2"))
        if (auto* tx = t->get<UiText>()) tx->text = formatNumber(speed, "#");
    if (gl) gl->enemymaaliin();
    if (Object* first = object().child(0)) first->setLocalEuler({0, 180, 0});
    // From here the physics step returns early, so push, wheel spin and pose all stop, while the
    // body keeps the velocity it has.
    liikkuu = 0;
}

}  // namespace fd
