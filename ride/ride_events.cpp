// BikeControl: the ride counters (wheelie and drift distances), the speed
// records, the crashes and their wear, the engine failure and the finish.
#include <cstdio>
#include <cstdlib>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "modes/gamelogic.hpp"
#include "ride/bike_control.hpp"
#include "state/part_wear.hpp"
#include "state/numbers.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

void send(Scene& sc, const char* objectName, const char* operation) {
    if (Object* o = sc.find(objectName)) o->sendMessage(operation);
}

}  // namespace

int tyreGrade(float t) {
    if (t > 3000) return 1;
    if (t > 2000) return 2;
    if (t > 1000) return 1;
    return 0;
}

void BikeControl::setCurrentWheelieText(const std::string& text) {
    if (!currentwheelie) return;
    if (auto* t = currentwheelie->get<UiText>()) t->text = text;
}

void BikeControl::hideScoreFrame() {
    if (Object* frame = scene().find("pistekehys")) {
        Vec3 p = frame->localPosition();
        frame->setLocalPosition({99990, p.y, p.z});
    }
}

void BikeControl::cleartext() {
    if (landingtext)
        if (auto* t = landingtext->get<UiText>()) t->text.clear();
}

void BikeControl::frameSpeedRecords() {
    Store& store = runtime().store();
    if (speed > static_cast<float>(fastestspeed) && Wheelie > 10) {
        fastestspeed = R(speed);
        store.setInt("fastest", fastestspeed);
    }
    if (speed > static_cast<float>(maxspeed + 1)) {
        maxspeed = R(speed);
        store.setInt("maxspeed", maxspeed);
    }
}

void BikeControl::stepWheelieDistance() {
    if (Wheelie > 10) {
        eturengasoliylhaal = 1;
        mytime += speed * 0.005f;
        if (speed > 10) setCurrentWheelieText("Wheelie  " + formatNumber(mytime, "#") + " M.");
        return;
    }
    if (currentwheelie)
        if (auto* t = currentwheelie->get<UiText>())
            if (t->text.find("Wheelie") != std::string::npos) t->text.clear();
    if (eturengasoliylhaal == 1) {
        eturengasoliylhaal = 0;
        totalwheelies += mytime;
        if (mytime > myrecord) {
            runtime().store().setFloat("myrecord", mytime);
            myrecord = mytime;
        }
        mytime = 0;
    }
}

void BikeControl::driftAdvance() {
    suttauslaskuri += 1;
    suttauslaskuri2 += speed * 0.0036f;
    if (speed > 1) setCurrentWheelieText("Drifting  " + formatNumber(suttauslaskuri2, "#") + " M.");
}

void BikeControl::driftEnd() {
    slip = 0.8f;
    suttaa = 0;
    totaldrifting += suttauslaskuri2;
    suttauslaskuri = 0;
    suttauslaskuri2 = 0;
    setCurrentWheelieText("");
}

void BikeControl::stepWheelieCrash() {
    if (Wheelie > 80) send(scene(), "sound1", "soitalicence2");
    if (Wheelie > 100 && olipaussil == 0 && ready == 1) {
        Wheelie = 0;
        hideScoreFrame();
        if (ismultiplayer == 1) {
            if (rigid_) {
                rigid_->setVelocity({});
                rigid_->setAngularVelocity({});
            }
        } else {
            riderFalls();
        }
        crashwear();
    }
}

void BikeControl::riderFalls() {
    Object* rider = playerr ? playerr : scene().find("Player");
    if (rider) rider->sendMessage("kaatuunytt");
}

void BikeControl::crashwear() {
    Store& store = runtime().store();
    applyCrashWear(store);
    osankunto0 = store.getInt("partcondition0");
    osankunto4 = store.getInt("partcondition4");
    osankunto5 = store.getInt("partcondition5");
}

void BikeControl::stepEngineFailure() {
    if (ismultiplayer == 1 || alkupdura > 34 || !(dura < 1)) return;
    if (created == 0) {
        created = 1;
        if (bikespawn) bikespawn->sendMessage("createexplosion");
        hideScoreFrame();
        riderFalls();
        applyEngineFailureWear(runtime().store());
        osankunto6 = runtime().store().getInt("partcondition6");
    }
    setMasterVolume(0.1f);
    setCurrentWheelieText("Motor failure");
}

void BikeControl::onContact(const Contact& c) {
    if (!c.other) return;
    if (bikeSounds.lowCrash) bikeSounds.lowCrash->play();
    const std::string& tag = c.other->tag();
    const bool car = tag == "car";
    if (ready == 1 && (tag == "este" || (car && speed > 40))) {
        hideScoreFrame();
        if (ismultiplayer == 0) riderFalls();
        ready = 0;
        if (car) send(scene(), "sound1", "soitahorn");
        crashwear();
    } else if (car && ready == 1) {
        send(scene(), "sound1", "soitahorn");
    }
}

void BikeControl::onTrigger(const Contact& c) {
    if (c.other && c.other->tag() == "maali" && ready == 1) finish();
}

void BikeControl::finish() {
    Scene& sc = scene();
    ready = 0;
    myspeed = speed;
    tyrepoints = tyreGrade(tyretemperature);
    Object* logicObj = sc.find("gamelogic");
    gamelogic* session = logicObj ? logicObj->get<gamelogic>() : nullptr;
    if (session) {
        session->myspeed = myspeed;
        session->tyrepoints = tyrepoints;
    }
    if (Object* t = sc.find("mytime2"))
        if (auto* text = t->get<UiText>()) text->text = formatNumber(speed, "#");
    if (sc.index() == scenes::kOnlineRace) {
        if (session) {
            // The race time as the clock shows it with two decimals.
            char clock[32];
            std::snprintf(clock, sizeof clock, "%.2f", static_cast<double>(session->mytimer));
            omaaika = std::strtof(clock, nullptr) - 6;
            session->playing = 0;
        }
        send(sc, "GameManager", "itsemaaliin");
        if (rigid_) {
            rigid_->setVelocity({});
            rigid_->setAngularVelocity({});
        }
        for (AudioSource* s : {bikeSounds.IdleEngine, bikeSounds.LowEngine, bikeSounds.HighEngine})
            if (s) s->volume = 0;
    } else if (logicObj) {
        logicObj->sendMessage("itsemaaliin");
    }
    send(sc, "sound1", "soitaennatys");
}

}  // namespace fd
