// The drag race session: the two finishes, the result panel, the prize and
// the difficulty ladder.
#include <cmath>

#include "engine/runtime.hpp"
#include "modes/drag_ladder.hpp"
#include "modes/enemy.hpp"
#include "modes/gamelogic.hpp"
#include "modes/restart.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "state/numbers.hpp"
#include "state/worlds.hpp"

namespace fd {

// The speed and tyre grade are only kept here; resultTimes and resultBonusLines show them later,
// so this has to come before itsemaaliin. In the online scene, playing = 0 also stops the race
// clock.
void gamelogic::finishRecorded(const FinishRecord& r) {
    myspeed = r.speed;
    tyrepoints = r.tyreGrade;
    if (scene().index() == scenes::kOnlineRace) playing = 0;
}

// The player's finish. It fixes the time, saves a record, and then vihollinenmaalissa decides the
// outcome: if the opponent is already in, the panel shows a loss and no coins are written;
// otherwise the win is recorded and paid.
void gamelogic::itsemaaliin() {
    Scene& s = scene();
    Store& st = runtime().store();
    setMasterVolume(0.1f);
    object().invokeLater("volumetozero", 1.0f);
    if (Object* cam = s.find("Main Camera")) s.removeComponent(cam->get<BikeCamera>());
    if (Object* m = s.find("gamemenu")) {
        if (Object* c = m->child(0)) c->setActive(false);
        if (Object* c = m->child(1)) c->setActive(false);
    }
    if (Object* c = s.find("coinsskuva"))
        if (Object* ch = c->child(0)) ch->setActive(true);
    if (Object* p = s.find("pistekehys")) p->setLocalPosition({0, 0, 0});
    BikeControl* b = bike();
    if (b) b->holdBrake();

    float t = mytimer - 6;
    mylaptime = t;
    if (maa != worlds::kOnline)
        if (enemy* e = opponent()) enemyreaction = e->reaction;
    // The pointer selects the member for this distance, so the comparison and the update below
    // work on the same best time, and the stored record changes together with it.
    const DistanceClass distance = distanceClass(maa);
    float* best = distance.distance == Distance::Eighth    ? &besttime8
                  : distance.distance == Distance::Quarter ? &besttime4
                                                           : &besttime1;
    if (t < *best) {
        distance.record().set(st, t);
        *best = t;
    }
    // From here afterGreen leaves the running time alone, and enemymaaliin treats a later opponent
    // finish as a win for the player.
    itsemaalissa = 1;

    Object* restartMenu = s.find("restartmenu");
    auto restartLabel = [&](const char* label) {
        if (Object* c = restartMenu ? restartMenu->child(0) : nullptr)
            if (auto* tx = c->get<UiText>()) tx->text = label;
    };
    auto showMenu = [&] {
        if (Object* m = s.find("gamemenu")) m->setLocalPosition({0, 0, 0});
    };
    if (vihollinenmaalissa == 1) {
        restartLabel("Restart");
        resultBonusLines(b);
        setText("totalpoints", "Total: " + formatNumber(bonuspoints, "#"));
        if (Object* w1 = s.find("winner1")) s.remove(w1);
        resultTimes();
        showMenu();
        return;
    }
    restartLabel("Next race");
    if (restartMenu)
        if (auto* r = restartMenu->get<restart>()) r->voitti = 1;
    if (Object* w2 = s.find("winner2")) s.remove(w2);
    showMenu();
    menimaaliin = 1;
    int w = st.getInt("maa");
    if (w != worlds::kOnline)
        if (enemy* e = opponent()) e->voitti = 1;
    recordChallengeWin(w, st);
    int c = st.getInt("coins");
    resultBonusLines(b);
    // A ride that still carries the online code has no opponent to beat:
    // it pays no challenge money (50 coins per code would be 348 450).
    int prizeCode = w == worlds::kOnline ? 0 : w;
    // The total needs the bonuses that resultBonusLines has just added to bonuspoints, so that
    // call must come first.
    setText("totalpoints", "Total: " + formatNumber(dragWinShownTotal(bonuspoints, prizeCode), "#"));
    coins = dragWinCoins(c, bonuspoints, prizeCode);
    st.setInt("coins", coins);
    resultTimes();
}

// Fills the bonus lines and adds each bonus to bonuspoints, so a second call in the same race
// would count them twice. A 120 wheelie, no drift, a 0.25 reaction and tyre grade 2 add 120 + 500
// + 200 = 820. Without a bike the distances are 0, but reaction and tyre bonuses still count.
void gamelogic::resultBonusLines(BikeControl* b) {
    float wheelie = 0, drift = 0, driftShown = 0;
    if (b) {
        const BikeState& s = b->state();
        wheelie = s.wheelieDistance > 0 ? s.wheelieDistance : s.totalWheelies;
        drift = s.driftDistance;
        driftShown = s.spinning == 1 ? s.driftDistance : s.totalDrifting;
    }
    setText("wheeliepoints", "Wheelie bonus: " + formatNumber(wheelie, "#"));
    bonuspoints += wheelie;
    setText("driftingpoints", "Drifting bonus: " + formatNumber(driftShown, "#"));
    bonuspoints += drift;
    // Below 0.1 pays 1000, from 0.1 to just under 0.3 pays 500. myreaction starts at 4, so a start
    // that was never measured earns nothing.
    if (myreaction < 0.1f) {
        bonuspoints += 1000;
        setText("startpoints", "Reaction bonus: 1000");
    } else if (myreaction < 0.3f) {
        bonuspoints += 500;
        setText("startpoints", "Reaction bonus: 500");
    } else {
        setText("startpoints", "Reaction bonus: -");
    }
    if (tyrepoints == 1) {
        bonuspoints += 100;
        setText("startpoints2", "Warm up bonus: 100");
    } else if (tyrepoints == 2) {
        bonuspoints += 200;
        setText("startpoints2", "Warm up bonus: 200");
    } else {
        setText("startpoints2", "Warm up bonus: -");
    }
}

void gamelogic::resultTimes() {
    setText("mytime1", formatNumber(mylaptime, "#.###"));
    setText("mytime2", formatNumber(myspeed, "#"));
    std::string r = formatNumber(myreaction, "#.###");
    // The "#.###" format drops a leading zero, so 0.256 comes back as ".256" and the "0" is put in
    // front by hand.
    setText("mytime3", myreaction < 1 ? "0" + r : r);
}

void gamelogic::enemymaaliin() {
    Store& st = runtime().store();
    if (maa != worlds::kOnline)
        if (enemy* e = opponent()) enemyreaction = e->reaction;
    enemylaptime = mytimer - 6;
    vihollinenmaalissa = 1;
    setText("enemytime1", formatNumber(enemylaptime, "#.###"));
    difficult = st.getInt("difficult");
    // If the player is already in, the difference is negative: 12.5 against 13.1 passes about -0.6
    // to the ladder. If not, the opponent has won and the loss branch runs.
    if (itsemaalissa == 1)
        ladderAfterWin(st, mylaptime - enemylaptime);
    else
        ladderAfterLoss(st);
}

// Checks an opponent that is still moving. Once it has finished, enemymaaliin has already dealt
// with the ladder and this returns.
void gamelogic::tarkastaenemy() {
    enemy* e = opponent();
    if (vihollinenmaalissa == 1 || !e || e->liikkuu != 1) return;
    Object* en = scene().find("enemy");
    Object* m = scene().find("mopo");
    // mylaptime starts at 99, so the time test normally matters only after the player's finish.
    // With 12 on the board and the clock at 20.1, 12 - 14.1 is below -2 and the opponent counts as
    // far behind; a gap over 50 is enough by itself.
    bool far = mylaptime - (mytimer - 6) < -2 || (en && m && distance(en->position(), m->position()) > 50);
    if (far) ladderFarAhead(runtime().store());
}

}  // namespace fd
