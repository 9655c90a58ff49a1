/*
 * Takes an online race from the loaded scene to its result. Once all players report the scene
 * loaded, the master starts the countdown, and its expiry spawns the own moped both here and in
 * the room. The finish publishes a negated time as the score; endCheck then compares scores, pays
 * a win and starts the timer that onUpdate runs down to endResult. The flags started_, finished_,
 * resultRunning_ and resultDone_ keep these stages in order, because room callbacks can arrive
 * between them.
 */
#include "online/online_race.hpp"

#include <cstdio>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/purchase_feedback.hpp"
#include "online/remote_moped.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

// ---- the rules ------------------------------------------------------------------

EndCheck checkEnd(const std::vector<RoomPlayer>& players, int localActor, EndCheck r) {
    // Only players still in the list overwrite a score, so an opponent who has left keeps the
    // value passed in. With -10640 for the own finish and 0 for a rider still on the way, the
    // comparison is -10640 > -999999 and the race is won; equal scores are no win.
    for (const RoomPlayer& p : players) {
        const int score = p.score == 0 ? EndCheck::kNotFinished : p.score;
        if (p.actor == localActor)
            r.ownScore = score;
        else
            r.opponentScore = score;
        // Worked out anew after each player, so the last pass sees both scores whichever order the
        // list has.
        r.won = r.ownScore > r.opponentScore;
    }
    return r;
}

// The minus sign makes the faster time the larger score: 10640 ms gives -10640, which beats
// -11200.
int finishScore(float finishMilliseconds) { return R(-finishMilliseconds); }

std::string finishNickname(const std::string& name, float finishSeconds) {
    // A float's own text: seven significant digits, so 16.64 - 6 reads
    // 10.64 rather than the 10.639999 its nearest float spells in full.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(finishSeconds));
    return name + ": " + buf + "S.";
}

std::string resultText(const std::string& winner, float secondsLeft) {
    return winner + " won  \n\nReturning to login screen in " + formatNumber(secondsLeft, "#") + " seconds.";
}

// ---- the component ------------------------------------------------------------------

void OnlineRaceManager::onStart() {
    listen();
    InfoText = scene().find(names::kInfoText);
    mopo = keys::mopedInUse.get(runtime().store());
    if (RoomsClient* c = rooms()) c->setProperty(names::kPlayerLoadedLevel, true);
    // Tried here and again whenever a loaded flag or the master changes, so the start does not
    // depend on which of these comes last.
    startCountdownWhenLoaded();
}

void OnlineRaceManager::showInfo(const std::string& text) {
    if (UiText* t = InfoText ? InfoText->get<UiText>() : nullptr) t->text = text;
}

void OnlineRaceManager::startCountdownWhenLoaded() {
    RoomsClient* c = rooms();
    // Only the master gets past this line, so the waiting text below appears on the master's
    // screen alone.
    if (!c || started_ || !c->isMasterClient() || c->countdownRunning()) return;
    // An empty player list must not count as loaded, hence the start value.
    bool allLoaded = c->playerCount() > 0;
    for (const RoomPlayer& p : c->players()) allLoaded = allLoaded && p.flag(names::kPlayerLoadedLevel);
    if (allLoaded) {
        c->startCountdown(kCountdownSeconds);
        return;
    }
    logLine("setting text waiting for players! ");
    showInfo(kWaitingText);
}

void OnlineRaceManager::onCountdownExpired() {
    if (started_) return;
    // Set before the early returns below, so a second expiry can never spawn a second moped.
    started_ = true;
    logLine("StartGame!");
    showInfo("");
    Scene& s = scene();
    RoomsClient* c = rooms();
    const bool master = c && c->isMasterClient();
    // The master and the other rider start from different places. Without a rooms client the ride
    // still starts, at the second place.
    Object* place = s.find(master ? names::kSpawnPlace : names::kSpawnPlace2);
    if (!place) return;
    const std::string templateName = names::mopedTemplate(mopo);
    const Quat turn = Quat::euler(0, 90, 0);
    Object* moped = s.instantiate(templateName, place->position(), turn);
    if (!moped) return;
    moped->setPosition(place->position());
    moped->setRotation(turn);
    moped->setName(names::kPlayerMoped);
    ownBike_ = moped->get<BikeControl>();
    if (Object* cam = s.find(names::kMainCamera)) cam->sendMessage(names::kNewTarget);
    if (Object* spawner = s.find(names::kMopedAssembly)) spawner->sendMessage(names::kDressMoped);
    // The id the room gives the spawned object is kept on the local moped.
    if (c) moped->add<NetworkedMoped>().id = c->spawn(templateName, place->position(), turn);
    if (Object* race = s.find(names::kRace)) race->sendMessage(names::kArmRace);
}

void OnlineRaceManager::itsemaaliin() {
    // Only the first crossing counts; a later one must not replace the score already shared.
    if (finished_) return;
    finished_ = true;
    // Without a BikeControl the time is 0, and checkEnd reads a score of 0 as not finished.
    const float seconds = ownBike_ ? ownBike_->finishRecord().ownTime : 0;
    omaaika = seconds * 1000;
    aika1 = finishScore(omaaika);
    if (RoomsClient* c = rooms()) {
        c->setScore(aika1);
        c->setNickname(finishNickname(keys::playerName.get(runtime().store()), seconds));
    }
    object().invokeLater("lataavaa", 2);
}

void OnlineRaceManager::lataavaa() { endCheck(); }

// Reached from the timer set at the finish, from a player leaving and from a change of the lives
// property, so it must bear being run repeatedly.
void OnlineRaceManager::endCheck() {
    RoomsClient* c = rooms();
    // Nothing is decided before this rider's own finish: a rider still on
    // the way neither wins against one who left nor loses the race early.
    if (!c || resultDone_ || !finished_) return;
    // This check already does the work of a pending lataavaa, so the master drops it. A pending
    // poistuu is not at risk, because resultDone_ is set before it is scheduled.
    if (c->isMasterClient()) object().cancelInvokes();
    const EndCheck r = checkEnd(c->players(), c->localActor(), {aika1, aika2, voitti == 1});
    aika1 = r.ownScore;
    aika2 = r.opponentScore;
    // The own nickname was set at the finish to name and time, so a win is announced with the time
    // in it.
    winner_ = r.won ? c->nickname() : kOpponentName;
    // A win is paid once, however often the check runs again (a player
    // leaving after the result, say).
    if (r.won && voitti == 0) {
        voitti = 1;
        Store& store = runtime().store();
        {
            // The coins and the win count are written in one batch, and the inner block ends it
            // before the balance is read back for display.
            Store::Batch batch(store);
            keys::coins.set(store, keys::coins.get(store) + kWinCoins);
            howmanyonlinewins = keys::onlineWins.get(store) + 1;
            keys::onlineWins.set(store, howmanyonlinewins);
        }
        showCoinBalance(scene(), keys::coins.get(store));
        if (Object* spawner = scene().find(names::kMopedAssembly)) spawner->sendMessage(names::kOnlineWon);
    }
    // A repeated check renews the text but not the timer: if the opponent leaves with 4 seconds to
    // go, 4 seconds remain.
    if (!resultRunning_) {
        resultRunning_ = true;
        resultTimer_ = kResultSeconds;
    }
    showInfo(resultText(winner_, resultTimer_));
}

void OnlineRaceManager::onUpdate(float dt) {
    if (!resultRunning_) return;
    resultTimer_ -= dt;
    showInfo(resultText(winner_, resultTimer_));
    if (resultTimer_ > 0) return;
    resultRunning_ = false;
    // Set before endResult, so that callbacks arriving while the room is being left cannot open
    // the result again.
    resultDone_ = true;
    endResult();
}

void OnlineRaceManager::endResult() {
    Store& store = runtime().store();
    RoomsClient* c = rooms();
    if (c) c->removeOwnObjects();
    // The wear of this ride comes before the broken check, so a part worn out by this very race
    // already sends the player to the garage.
    applyPerRideWear(store);
    for (int i = 0; i < kPartSlots; ++i) osankunto[static_cast<size_t>(i)] = keys::partCondition(i).get(store);
    if (!isMopedBroken(store)) {
        // Leaving disconnects, and the disconnection brings the lobby.
        if (!c) {
            runtime().loadScene(scenes::kOnlineLobby);
            return;
        }
        c->leaveRoom();
        c->disconnect();
        return;
    }
    if (Object* spawner = scene().find(names::kMopedAssembly)) spawner->sendMessage(names::kBrokenOverlay);
    runtime().time().timeScale = 1;
    // Must precede disconnect(): onDisconnected would otherwise load the lobby instead of leaving
    // the scene to poistuu.
    toGarage_ = true;
    if (c) c->disconnect();
    object().invokeLater("poistuu", 2);
}

void OnlineRaceManager::poistuu() { runtime().loadScene(scenes::kGarage); }

void OnlineRaceManager::onDisconnected() {
    if (!toGarage_) runtime().loadScene(scenes::kOnlineLobby);
}

void OnlineRaceManager::onPlayerLeft(const RoomPlayer&) { endCheck(); }

void OnlineRaceManager::onPlayerPropertiesUpdated(const RoomPlayer& p, const std::string& key) {
    // An opponent's finish is kept, so that it still counts once that
    // player has left the room.
    RoomsClient* c = rooms();
    // A score of 0 means no finish and must not wipe one already kept.
    if (key == "score" && c && p.actor != c->localActor() && p.score != 0) aika2 = p.score;
    if (key == names::kPlayerLives) endCheck();
    if (key == names::kPlayerLoadedLevel) startCountdownWhenLoaded();
}

void OnlineRaceManager::onObjectSpawned(const NetObjectInfo& info) {
    RoomsClient* c = rooms();
    if (!c || info.owner == c->localActor()) return;
    // An object announced twice keeps its first moped.
    for (RemoteMoped* m : scene().findComponents<RemoteMoped>())
        if (m->id == info.id) return;
    spawnRemoteMoped(scene(), info);
}

void OnlineRaceManager::onObjectState(const NetObjectInfo& info) {
    // A state whose id has no remote moped here is dropped.
    for (RemoteMoped* m : scene().findComponents<RemoteMoped>())
        if (m->id == info.id) m->take(info.state);
}

void OnlineRaceManager::onObjectRemoved(int id) {
    for (RemoteMoped* m : scene().findComponents<RemoteMoped>())
        if (m->id == id) scene().remove(&m->object());
}

bool OnlineRaceManager::invoke(std::string_view op) {
    // The names "lataavaa" and "poistuu" must stay the same as those given to invokeLater.
    return dispatchOperation(*this, op,
                             {{names::kPlayerFinished, &OnlineRaceManager::itsemaaliin},
                              {"lataavaa", &OnlineRaceManager::lataavaa},
                              {"poistuu", &OnlineRaceManager::poistuu}});
}

}  // namespace fd
