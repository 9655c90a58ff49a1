// DragRace: creation (the track placement), arming and the race clock with
// its start lamps, prompts and the reaction measurement.
#include "modes/drag_race.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "modes/opponent.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

// The strings matter to delayed calls: starttii queues "setmopo" and finishScreen queues
// "volumetozero" through invokeLater, so renaming an entry means changing those calls too.
bool DragRace::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{names::kArmRace, &DragRace::starttii},
                              {names::kPlayerFinished, &DragRace::itsemaaliin},
                              {"enemymaaliin", &DragRace::enemymaaliin},
                              {"tarkastaenemy", &DragRace::tarkastaenemy},
                              {"resettii", &DragRace::resettii},
                              {"setmopo", &DragRace::setMopo},
                              {"volumetozero", &DragRace::volumeToZero}});
}

void DragRace::onCreated() {
    placeTrack();
    Store& st = runtime().store();
    bestReaction = keys::bestReaction.get(st);
    bestEighth = keys::bestTimeEighth.get(st);
    bestQuarter = keys::bestTimeQuarter.get(st);
    bestMile = keys::bestTimeMile.get(st);
    difficulty = keys::difficulty.get(st);
    // Replaced in memory only. recordTime saves a time only when it is below the best, so a stored
    // 0 would keep any mile from counting; against 666 a first run of 40 seconds becomes the
    // record.
    if (bestMile < 1) bestMile = 666;
}

void DragRace::placeTrack() {
    Scene& s = scene();
    Store& st = runtime().store();
    const int w = keys::worldCode.get(st);
    worldCode = w;
    if (isFreeRide(w)) {
        // A free ride has no race: its lamps, panels and the race itself go.
        for (const char* name : {names::kDragLights, names::kTextFrame, names::kTextFrameB})
            if (Object* o = s.find(name)) s.remove(o);
        s.remove(&object());
        if (Object* p = s.find(names::kScoreFrame)) p->setLocalPosition({9990, 0, 0});
    }
    // A free ride gets here too, since the branch above does not return, so the track choice is
    // also asked with free ride codes.
    TrackChoice c = chooseTrack(w, st, runtime().random());
    drawnTrack = c.drawn;
    if (c.templateName.empty()) return;
    Object* canvas = s.find(names::kCanvas);
    Object* track = s.instantiate(c.templateName, canvas ? canvas->position() : Vec3{},
                                  canvas ? canvas->rotation() : Quat{});
    if (!track) return;
    track->setPosition(c.position);
    track->setLocalRotation(Quat{});
    track->setName(names::kTrack);
}

// Until setMopo has linked the moped, a second after arming, or when that link came back null, the
// moped is searched by name. The result can still be null, so callers test it.
BikeControl* DragRace::bike() const {
    if (moped) return moped->get<BikeControl>();
    Object* m = scene().find(names::kPlayerMoped);
    return m ? m->get<BikeControl>() : nullptr;
}

Opponent* DragRace::opponent() const {
    Object* e = scene().find(names::kOpponent);
    return e ? e->get<Opponent>() : nullptr;
}

void DragRace::setText(std::string_view name, const std::string& text) const {
    if (Object* o = scene().find(name))
        if (auto* t = o->get<UiText>()) t->text = text;
}

void DragRace::starttii() {
    Scene& s = scene();
    Store& st = runtime().store();
    running = 1;
    // At 0.02 a step the clock takes 700 steps from -8 to the green lamp at 6, which leaves room
    // for the warm-up prompt at -6.
    clock = -8;
    difficulty = keys::difficulty.get(st);
    prompt = s.find(names::kPromptText);
    startLights = s.find(names::kStartLights);
    lapTimeText = s.find(names::kLapTime);
    object().invokeLater("setmopo", 1.0f);
    const int w = keys::worldCode.get(st);
    worldCode = w;
    if (w != worlds::kOnline) applyDifficulty();
    moveFinishLine(w);
}

// Difficulty 0, like a value outside -1 to 3, falls to the default and leaves the opponent's
// figures alone.
void DragRace::applyDifficulty() {
    Opponent* e = opponent();
    if (!e) return;
    switch (difficulty) {
        case 1: e->makemedium(); break;
        case 2: e->makehard(); break;
        case 3: e->makehard2(); break;
        case -1: e->makeeasy2(); break;
        default: break;
    }
}

// Only x is taken from the mark; the line keeps its own y and z. If the line or the mark is
// absent, the line stays where it is.
void DragRace::moveFinishLine(int w) {
    Scene& s = scene();
    FinishLine f = distanceClass(w).finish;
    if (f == FinishLine::AsPlaced) return;
    Object* finish = s.find(names::kFinishLine);
    Object* mark = s.find(f == FinishLine::AtSpawnplace3 ? names::kQuarterMark : names::kMileMark);
    if (!finish || !mark) return;
    Vec3 p = finish->position();
    p.x = mark->position().x;
    finish->setPosition(p);
}

void DragRace::setMopo() {
    if (worldCode == worlds::kOnline) {
        Object* cam = scene().find(names::kMainCamera);
        BikeCamera* bc = cam ? cam->get<BikeCamera>() : nullptr;
        moped = bc ? bc->target : nullptr;
    } else {
        moped = scene().find(names::kPlayerMoped);
    }
}

void DragRace::playStartSound(const std::string& clip) {
    auto* src = object().get<AudioSource>();
    if (!src || src->isPlaying()) return;
    src->clip = clip;
    src->play();
}

void DragRace::lamp(int index, bool on) {
    Object* lights = scene().find(names::kDragLights);
    Object* l = lights ? lights->child(static_cast<size_t>(index)) : nullptr;
    if (l) l->setActive(on);
}

// The clock is a sum of 0.02 steps in single precision and may never equal 2 or 4 exactly, so each
// event has a window instead. The narrowest is 0.03 wide: a step cannot jump over it, but two may
// land inside, such as 1.995 and 2.015. Whatever goes in a window must stand being run twice;
// playStartSound, for one, ignores a call while its source is playing.
void DragRace::countdownEvents(double t) {
    auto show = [&](const std::string& text) {
        if (prompt)
            if (auto* tx = prompt->get<UiText>()) tx->text = text;
    };
    auto inside = [t](double lo, double hi) { return t > lo && t < hi; };
    if (inside(-6.02, -5.98)) show("Hold Brake & Throttle\nto warm up tyre");
    if (inside(-2.09, 1.92)) show("");
    if (inside(1.99, 2.02)) {
        show("Hold Clutch & tap Throttle\nto rev engine");
        playStartSound(lampSound);
        lamp(0, true);
    }
    if (inside(3.99, 4.02)) {
        show("");
        playStartSound(lampSound);
        lamp(0, false);
        lamp(1, true);
    }
    if (inside(5.99, 6.02)) {
        show("Release Clutch!");
        if (Object* tach = scene().find(names::kTachometer))
            if (auto* img = tach->get<UiImage>()) img->color = {1, 1, 1, 1};
        playStartSound(greenSound);
        lamp(1, false);
        lamp(2, true);
        if (worldCode != worlds::kOnline)
            if (Opponent* e = opponent()) e->startrace();
    }
    if (inside(7.99, 8.02)) {
        clearLaunchPrompt();
        lamp(2, false);
    }
}

// Two seconds after green the launch prompts ("Release Clutch!" and the
// reaction's "Perfect" or "Low") go.
void DragRace::clearLaunchPrompt() {
    if (!prompt) return;
    auto* tx = prompt->get<UiText>();
    if (tx && (tx->text == "Release Clutch!" || tx->text.find("Perfect") != std::string::npos ||
               tx->text.find("Low") != std::string::npos))
        tx->text.clear();
}

void DragRace::onPhysicsStep() {
    if (running != 1) return;
    clock += 0.02f;
    countdownEvents(static_cast<double>(clock));
    // The countdown runs first, so the opponent has been started and the green lamp lit before the
    // player's moped is let go.
    if (clock > 6) afterGreen();
}

// Race time is the clock less 6, so a clock of 9.5 shows 3.5. playerFinished freezes only the
// shown time; outside the online race the clock runs on, because enemymaaliin takes the opponent's
// time from it.
void DragRace::afterGreen() {
    const float t = clock - 6;
    if (playerFinished == 0) {
        if (lapTimeText)
            if (auto* tx = lapTimeText->get<UiText>()) tx->text = formatNumber(t, "#.###") + " S.";
        if (released == 0) releaseMoped();
    }
    BikeControl* b = bike();
    if (launch == 1 && b && b->state().speed > 1) takeReaction(*b, t);
}

void DragRace::releaseMoped() {
    launch = 1;
    released = 1;
    if (BikeControl* b = bike()) b->startRace();
    if (Object* calf = scene().find(names::kRiderCalf)) calf->setLocalEuler({0, 0, 100});
}

// The moped moved off: the reaction from the green lamp, the gear buttons,
// and a new best reaction.
void DragRace::takeReaction(const BikeControl& b, float t) {
    launch = 2;
    if (Object* c = scene().find(names::kControls))
        if (Object* gears = c->child(2)) gears->setActive(true);
    launchRPM = b.state().motorRPM;
    // The floor applies to the reaction used for the result and its bonus, while the record below
    // compares and saves the raw t. A t of 0.0004 gives a reaction of 0.001 but a record of
    // 0.0004.
    reaction = std::max(t, 0.001f);
    if (bestReaction > t) {
        keys::bestReaction.set(runtime().store(), t);
        bestReaction = t;
    }
}

// The second half of the fade: finishScreen drops the volume to 0.1 and has this called one second
// later.
void DragRace::volumeToZero() { setMasterVolume(0); }

void DragRace::resettii() {
    playerFinished = 0;
    // Left at 1, this would make the next itsemaaliin show a loss whoever came first.
    opponentFinished = 0;
    launch = 0;
    running = 1;
    // Restarting at 0 instead of -8 passes over the warm-up prompt; the first lamp follows two
    // seconds later.
    clock = 0;
    if (Object* m = scene().find(names::kRideMenu))
        if (Object* c = m->child(0)) c->setActive(true);
}

}  // namespace fd
