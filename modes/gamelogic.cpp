// The drag race session: creation (track placement), arming and the race
// clock with its start lamps, prompts and the reaction measurement.
#include "modes/gamelogic.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "modes/enemy.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "state/numbers.hpp"
#include "state/worlds.hpp"

namespace fd {

// Delayed calls name their target by string, so "setmopo" and "volumetozero" must stay spelled as
// starttii and itsemaaliin pass them to invokeLater.
bool gamelogic::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"starttii", &gamelogic::starttii},
                              {"itsemaaliin", &gamelogic::itsemaaliin},
                              {"enemymaaliin", &gamelogic::enemymaaliin},
                              {"tarkastaenemy", &gamelogic::tarkastaenemy},
                              {"resettii", &gamelogic::resettii},
                              {"setmopo", &gamelogic::setMopo},
                              {"volumetozero", &gamelogic::volumeToZero}});
}

void gamelogic::onCreated() {
    placeTrack();
    Store& st = runtime().store();
    bestreaction = st.getFloat("reaction");
    besttime8 = st.getFloat("besttime8");
    besttime4 = st.getFloat("besttime4");
    besttime1 = st.getFloat("besttime1");
    difficult = st.getInt("difficult");
    // A stored best under one second is taken as no record. Left at 0 it could never be beaten,
    // since itsemaaliin saves a time only when it is lower than the best; 666 lets the first
    // finish through.
    if (besttime1 < 1) besttime1 = 666;
}

void gamelogic::placeTrack() {
    Scene& s = scene();
    Store& st = runtime().store();
    int w = st.getInt("maa");
    maa = w;
    // Free ride has no race, so the start props and this session object go, and the score frame is
    // pushed out of view. There is no return here: the track choice below runs for these codes
    // too.
    if (isFreeRide(w)) {
        for (const char* name : {"dragvalo", "tekstikehys1", "tekstikehys1b"})
            if (Object* o = s.find(name)) s.remove(o);
        s.remove(&object());
        if (Object* p = s.find("pistekehys")) p->setLocalPosition({9990, 0, 0});
    }
    TrackChoice c = chooseTrack(w, st, runtime().random());
    ranss = c.drawn;
    if (c.templateName.empty()) return;
    Object* canvas = s.find("Canvas");
    Object* track = s.instantiate(c.templateName, canvas ? canvas->position() : Vec3{},
                                  canvas ? canvas->rotation() : Quat{});
    if (!track) return;
    // The Canvas transform only serves the instantiation; the chosen position and an identity
    // local rotation replace it here.
    track->setPosition(c.position);
    track->setLocalRotation(Quat{});
    track->setName("track");
}

// Until setMopo has run, a second after starttii, mopo is null and the bike is looked up by name.
// The result can be null, so callers test it.
BikeControl* gamelogic::bike() const {
    if (mopo) return mopo->get<BikeControl>();
    Object* m = scene().find("mopo");
    return m ? m->get<BikeControl>() : nullptr;
}

enemy* gamelogic::opponent() const {
    Object* e = scene().find("enemy");
    return e ? e->get<enemy>() : nullptr;
}

void gamelogic::setText(std::string_view name, const std::string& text) const {
    if (Object* o = scene().find(name))
        if (auto* t = o->get<UiText>()) t->text = text;
}

// Starts the session with the clock at -8. Green is at 6, so at 0.02 a step the player waits 14
// seconds, or 700 physics steps.
void gamelogic::starttii() {
    Scene& s = scene();
    Store& st = runtime().store();
    playing = 1;
    mytimer = -8;
    difficult = st.getInt("difficult");
    textt = s.find("current wheelie");
    valot = s.find("startlight");
    laptime = s.find("timeattacktext");
    object().invokeLater("setmopo", 1.0f);
    int w = st.getInt("maa");
    maa = w;
    if (w != worlds::kOnline) {
        if (enemy* e = opponent()) {
            // Difficulty 0 and unlisted values leave the opponent as it is. The -1 case subtracts
            // from the current values, so it adds up if starttii runs again on the same opponent.
            switch (difficult) {
                case 1: e->makemedium(); break;
                case 2: e->makehard(); break;
                case 3: e->makehard2(); break;
                case -1:
                    e->acceleration -= 1;
                    e->maxspeed -= 3;
                    break;
                default: break;
            }
        }
    }
    moveFinishLine(w);
}

void gamelogic::moveFinishLine(int w) {
    Scene& s = scene();
    FinishLine f = distanceClass(w).finish;
    if (f == FinishLine::AsPlaced) return;
    Object* finish = s.find("maali");
    Object* mark = s.find(f == FinishLine::AtSpawnplace3 ? "spawnplace3" : "spawnplace4");
    if (!finish || !mark) return;
    Vec3 p = finish->position();
    // Only x is taken from the mark; the finish line keeps its own height and sideways place.
    p.x = mark->position().x;
    finish->setPosition(p);
}

void gamelogic::setMopo() {
    // Online the bike is the one the camera follows, not the first object named "mopo".
    if (maa == worlds::kOnline) {
        Object* cam = scene().find("Main Camera");
        BikeCamera* bc = cam ? cam->get<BikeCamera>() : nullptr;
        mopo = bc ? bc->target : nullptr;
    } else {
        mopo = scene().find("mopo");
    }
}

void gamelogic::playStartSound(const std::string& clip) {
    auto* src = object().get<AudioSource>();
    // A countdown window can hold two physics steps; the playing test keeps the second from
    // restarting the clip.
    if (!src || src->isPlaying()) return;
    src->clip = clip;
    src->play();
}

void gamelogic::lamp(int index, bool on) {
    Object* lights = scene().find("dragvalo");
    Object* l = lights ? lights->child(static_cast<size_t>(index)) : nullptr;
    if (l) l->setActive(on);
}

void gamelogic::countdownEvents(double clock) {
    auto prompt = [&](const std::string& t) {
        if (textt)
            if (auto* tx = textt->get<UiText>()) tx->text = t;
    };
    // Both ends are open. The clock moves 0.02 a step, so a window 0.03 wide is hit at least once
    // and at most twice: 1.995 and 2.015 both fall between 1.99 and 2.02. Whatever a window does
    // must therefore bear repeating.
    auto inside = [clock](double lo, double hi) { return clock > lo && clock < hi; };
    if (inside(-6.02, -5.98)) prompt("Hold Brake & Throttle\nto warm up tyre");
    // This window spans about four seconds and clears the prompt on every step in it, so other
    // text put there meanwhile is wiped too.
    if (inside(-2.09, 1.92)) prompt("");
    if (inside(1.99, 2.02)) {
        prompt("Hold Clutch & tap Throttle\nto rev engine");
        playStartSound(startsound1);
        lamp(0, true);
    }
    if (inside(3.99, 4.02)) {
        prompt("");
        playStartSound(startsound1);
        lamp(0, false);
        lamp(1, true);
    }
    if (inside(5.99, 6.02)) {
        prompt("Release Clutch!");
        if (Object* t = scene().find("Tachometer"))
            if (auto* img = t->get<UiImage>()) img->color = {1, 1, 1, 1};
        playStartSound(startsound2);
        lamp(1, false);
        lamp(2, true);
        if (maa != worlds::kOnline)
            if (enemy* e = opponent()) e->startrace();
    }
    if (inside(7.99, 8.02)) {
        // Two seconds after green only the start prompt or a text with "Perfect" or "Low" is
        // cleared; any other message on the same object stays.
        if (textt)
            if (auto* tx = textt->get<UiText>())
                if (tx->text == "Release Clutch!" || tx->text.find("Perfect") != std::string::npos ||
                    tx->text.find("Low") != std::string::npos)
                    tx->text.clear();
        lamp(2, false);
    }
}

void gamelogic::onPhysicsStep() {
    if (playing != 1) return;
    // The clock counts physics steps, not measured time, so it agrees with real seconds only at 50
    // steps a second.
    mytimer += 0.02f;
    countdownEvents(static_cast<double>(mytimer));
    if (mytimer > 6) afterGreen();
}

void gamelogic::afterGreen() {
    BikeControl* b = bike();
    float t = mytimer - 6;
    // Once itsemaaliin sets itsemaalissa, the running time stops being rewritten and keeps its
    // last value.
    if (itsemaalissa == 0) {
        if (laptime)
            if (auto* tx = laptime->get<UiText>()) tx->text = formatNumber(t, "#.###") + " S.";
        if (liikkui == 0) {
            liikkuuko = 1;
            liikkui = 1;
            if (b) b->startRace();
            if (Object* calf = scene().find(" L Calf")) calf->setLocalEuler({0, 0, 100});
        }
    }
    // liikkuuko goes from 0 to 1 at green and to 2 at the first step with speed above 1, so the
    // reaction is taken once. With the clock at 6.26 it is 0.26. A bike already rolling at green
    // passes both tests in one step.
    if (liikkuuko == 1 && b && b->state().speed > 1) {
        liikkuuko = 2;
        if (Object* c = scene().find("Control"))
            if (Object* ch = c->child(2)) ch->setActive(true);
        startrpm = b->state().motorRPM;
        myreaction = std::max(t, 0.001f);
        if (bestreaction > t) {
            runtime().store().setFloat("reaction", t);
            bestreaction = t;
        }
    }
}

void gamelogic::volumeToZero() { setMasterVolume(0); }

void gamelogic::resettii() {
    itsemaalissa = 0;
    vihollinenmaalissa = 0;
    liikkuuko = 0;
    playing = 1;
    // Clock 0 skips the warm up prompt at -6 and leaves six seconds to green, with the first lamp
    // at 2.
    mytimer = 0;
    if (Object* m = scene().find("gamemenu"))
        if (Object* c = m->child(0)) c->setActive(true);
}

}  // namespace fd
