// DragRace: the two finishes, the result card, the prize and the
// difficulty ladder.
#include <cmath>

#include "engine/runtime.hpp"
#include "modes/drag_ladder.hpp"
#include "modes/drag_race.hpp"
#include "modes/opponent.hpp"
#include "modes/race_restart.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

void DragRace::finishRecorded(const FinishRecord& r) {
    playerSpeed = r.speed;
    tyreGrade = r.tyreGrade;
    // The online race's clock stops with the moped's own finish.
    if (scene().index() == scenes::kOnlineRace) running = 0;
}

void DragRace::itsemaaliin() {
    finishScreen();
    const float t = clock - 6;
    playerTime = t;
    if (worldCode != worlds::kOnline)
        if (Opponent* e = opponent()) opponentReaction = e->reaction;
    // The record, the next challenge and the prize are saved as one change:
    // a game stopped in the middle keeps all of the win or none of it.
    Store::Batch finish(runtime().store());
    recordTime(t);
    playerFinished = 1;
    if (opponentFinished == 1)
        showLoss();
    else
        payWin();
}

// The ride stops counting: the sound fades, the camera stops following, the
// ride menu's continue and settings go, the result card comes into view and
// the moped holds its brake.
void DragRace::finishScreen() {
    Scene& s = scene();
    setMasterVolume(0.1f);
    object().invokeLater("volumetozero", 1.0f);
    if (Object* cam = s.find(names::kMainCamera)) s.removeComponent(cam->get<BikeCamera>());
    if (Object* m = s.find(names::kRideMenu)) {
        if (Object* c = m->child(0)) c->setActive(false);
        if (Object* c = m->child(1)) c->setActive(false);
    }
    if (Object* c = s.find(names::kCoinPicture))
        if (Object* ch = c->child(0)) ch->setActive(true);
    if (Object* p = s.find(names::kScoreFrame)) p->setLocalPosition({0, 0, 0});
    if (BikeControl* b = bike()) b->holdBrake();
}

// A new best time for this race's distance.
void DragRace::recordTime(float t) {
    const DistanceClass distance = distanceClass(worldCode);
    float* best = distance.distance == Distance::Eighth    ? &bestEighth
                  : distance.distance == Distance::Quarter ? &bestQuarter
                                                           : &bestMile;
    if (t < *best) {
        distance.record().set(runtime().store(), t);
        *best = t;
    }
}

void DragRace::setRestartLabel(const char* label) const {
    Object* menu = scene().find(names::kRestartMenu);
    if (Object* c = menu ? menu->child(0) : nullptr)
        if (auto* tx = c->get<UiText>()) tx->text = label;
}

void DragRace::showRideMenu() const {
    if (Object* m = scene().find(names::kRideMenu)) m->setLocalPosition({0, 0, 0});
}

// The opponent was first: the bonus lines without the prize.
void DragRace::showLoss() {
    Scene& s = scene();
    setRestartLabel("Restart");
    resultBonusLines(bike());
    setText(names::kTotalPoints, "Total: " + formatNumber(bonusPoints, "#"));
    if (Object* w1 = s.find(names::kWinner1)) s.remove(w1);
    resultTimes();
    showRideMenu();
}

// The player was first: the next challenge opens and the prize is paid.
void DragRace::payWin() {
    Scene& s = scene();
    Store& st = runtime().store();
    setRestartLabel("Next race");
    if (Object* menu = s.find(names::kRestartMenu))
        if (auto* r = menu->get<RaceRestart>()) r->won = 1;
    if (Object* w2 = s.find(names::kWinner2)) s.remove(w2);
    showRideMenu();
    won = 1;
    const int w = keys::worldCode.get(st);
    if (w != worlds::kOnline)
        if (Opponent* e = opponent()) e->beaten = 1;
    recordChallengeWin(w, st);
    const int before = keys::coins.get(st);
    resultBonusLines(bike());
    // A ride that still carries the online code has no opponent to beat:
    // it pays no challenge money (50 coins per code would be 348 450).
    const int prizeCode = w == worlds::kOnline ? 0 : w;
    setText(names::kTotalPoints, "Total: " + formatNumber(dragWinShownTotal(bonusPoints, prizeCode), "#"));
    coins = dragWinCoins(before, bonusPoints, prizeCode);
    keys::coins.set(st, coins);
    // The coin counter of the ride shows what the win paid.
    setText(names::kCoinCounter, coinText(coins));
    resultTimes();
}

void DragRace::resultBonusLines(const BikeControl* b) {
    float wheelie = 0, drift = 0, driftShown = 0;
    if (b) {
        const BikeState& s = b->state();
        wheelie = s.wheelieDistance > 0 ? s.wheelieDistance : s.totalWheelies;
        drift = s.driftDistance;
        driftShown = s.spinning == 1 ? s.driftDistance : s.totalDrifting;
    }
    setText(names::kWheelieBonus, "Wheelie bonus: " + formatNumber(wheelie, "#"));
    bonusPoints += wheelie;
    setText(names::kDriftBonus, "Drifting bonus: " + formatNumber(driftShown, "#"));
    bonusPoints += drift;
    reactionAndWarmUpLines();
}

void DragRace::reactionAndWarmUpLines() {
    if (reaction < 0.1f) {
        bonusPoints += 1000;
        setText(names::kReactionBonus, "Reaction bonus: 1000");
    } else if (reaction < 0.3f) {
        bonusPoints += 500;
        setText(names::kReactionBonus, "Reaction bonus: 500");
    } else {
        setText(names::kReactionBonus, "Reaction bonus: -");
    }
    if (tyreGrade == 1) {
        bonusPoints += 100;
        setText(names::kWarmUpBonus, "Warm up bonus: 100");
    } else if (tyreGrade == 2) {
        bonusPoints += 200;
        setText(names::kWarmUpBonus, "Warm up bonus: 200");
    } else {
        setText(names::kWarmUpBonus, "Warm up bonus: -");
    }
}

void DragRace::resultTimes() {
    setText(names::kPlayerTime, formatNumber(playerTime, "#.###"));
    setText(names::kFinishSpeed, formatNumber(playerSpeed, "#"));
    const std::string r = formatNumber(reaction, "#.###");
    setText(names::kPlayerReaction, reaction < 1 ? "0" + r : r);
}

void DragRace::enemymaaliin() {
    Store& st = runtime().store();
    Store::Batch ladder(st);
    if (worldCode != worlds::kOnline)
        if (Opponent* e = opponent()) opponentReaction = e->reaction;
    opponentTime = clock - 6;
    opponentFinished = 1;
    setText(names::kOpponentTime, formatNumber(opponentTime, "#.###"));
    difficulty = keys::difficulty.get(st);
    if (playerFinished == 1)
        ladderAfterWin(st, playerTime - opponentTime);
    else
        ladderAfterLoss(st);
}

void DragRace::tarkastaenemy() {
    Opponent* e = opponent();
    if (opponentFinished == 1 || !e || e->racing != 1) return;
    Object* en = scene().find(names::kOpponent);
    Object* m = scene().find(names::kPlayerMoped);
    const bool far = playerTime - (clock - 6) < -2 || (en && m && distance(en->position(), m->position()) > 50);
    if (far) ladderFarAhead(runtime().store());
}

}  // namespace fd
