// OnlineRaceManager, on "GameManager" of the online race scene
// ("touchonline"): the players' loaded flags and the master's countdown,
// the start of both mopeds, the own finish and its score, the end check
// that decides the winner from the scores the room shares, the 10-second
// result and the way back to the lobby (or to the garage with a broken
// moped). Other players' mopeds come and go with the room's networked
// objects (online/remote_moped.hpp).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/handle.hpp"
#include "online/online_race_rooms.hpp"
#include "state/part_wear.hpp"

namespace fd {

class BikeControl;

// The rule of the end check: a player's score is the negated finish time in
// milliseconds, 0 while it has not finished, which counts as -999999 and so
// loses to any finish.
struct EndCheck {
    static constexpr int kNotFinished = -999999;
    int ownScore = kNotFinished;       // aika1
    int opponentScore = kNotFinished;  // aika2
    bool won = false;                  // own score above the opponent's
};
// The end check over the room's players; `before` keeps what earlier
// checks saw (an opponent who has since left). The local player is told
// apart by its actor number, never by its nickname: "Bo" and "Bob", or two
// players of the same name, are two players.
EndCheck checkEnd(const std::vector<RoomPlayer>& players, int localActor, EndCheck before = {});

// The own finish as the room shows it: the score, round(-milliseconds),
// and the nickname "myname: 10.25S.".
int finishScore(float finishMilliseconds);
std::string finishNickname(const std::string& name, float finishSeconds);
// The result text for `secondsLeft` of the result sequence.
std::string resultText(const std::string& winner, float secondsLeft);

class OnlineRaceManager : public RoomsUser {
public:
    static constexpr float kCountdownSeconds = 3;
    static constexpr float kResultSeconds = 10;
    static constexpr int kWinCoins = 10000;
    static constexpr const char* kWaitingText = "Waiting for other players...";
    static constexpr const char* kOpponentName = "Opponent";

    Object* InfoText = nullptr;
    int mopo = 0;
    float omaaika = 0;  // own finish time, ms
    int voitti = 0;
    std::array<int, kPartSlots> osankunto{};
    int howmanyonlinewins = 0;
    int aika1 = 0;
    int aika2 = EndCheck::kNotFinished;

    void onStart() override;
    void onUpdate(float dt) override;
    bool invoke(std::string_view op) override;

    // The own moped crossed the finish line.
    void itsemaaliin();
    // Timed sequences by name.
    void lataavaa();
    void poistuu();
    // The in-ride menu leaves for the garage: its disconnection must not
    // bring the lobby.
    void leavingForGarage() { toGarage_ = true; }
    bool resultRunning() const { return resultRunning_; }

    // ---- the rooms service ----
    void onDisconnected() override;
    void onPlayerLeft(const RoomPlayer&) override;
    void onPlayerPropertiesUpdated(const RoomPlayer&, const std::string& key) override;
    void onMasterClientSwitched(int) override { startCountdownWhenLoaded(); }
    void onCountdownExpired() override;
    void onObjectSpawned(const NetObjectInfo& info) override;
    void onObjectState(const NetObjectInfo& info) override;
    void onObjectRemoved(int id) override;

private:
    void startCountdownWhenLoaded();
    void endCheck();
    void endResult();
    void showInfo(const std::string& text);

    Handle<BikeControl> ownBike_;
    bool started_ = false;
    bool waitingLogged_ = false;
    bool finished_ = false;
    bool resultRunning_ = false;
    bool resultDone_ = false;
    bool toGarage_ = false;
    float resultTimer_ = 0;
    std::string winner_;
};

}  // namespace fd
