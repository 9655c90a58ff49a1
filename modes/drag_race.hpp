// DragRace: the drag race. It places the track, runs the start lamps on the
// race clock, measures the reaction, keeps the records, decides the winner,
// pays the prize and moves the difficulty. The ridden moped arms it
// ("starttii"), it lets the moped go at the green lamp (startRace) and the
// moped hands it its finish (RaceLink) before announcing "itsemaaliin".
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "ride/race_link.hpp"

namespace fd {

class BikeControl;
class Opponent;

// The drag race, on the scene object "gamelogic".
class DragRace : public Component, public RaceLink {
public:
    int running = 0;    // 1 while the race clock runs
    float clock = -8;   // the race clock; race time = clock - 6
    Object* prompt = nullptr;       // "current wheelie": the start prompts
    Object* startLights = nullptr;  // "startlight"
    Object* lapTimeText = nullptr;  // "timeattacktext": the running time
    std::string lampSound = "startsound1";
    std::string greenSound = "startsound2";
    float bestReaction = 5;
    float bestEighth = 50, bestQuarter = 50, bestMile = 50;
    int launch = 0;  // 0 before green, 1 from green until the moped moves, 2 once the reaction is taken
    Object* moped = nullptr;  // the ridden moped, linked a second after the race is armed
    float playerTime = 99;
    int playerFinished = 0;
    int opponentFinished = 0;
    int coins = 0;
    float reaction = 4;
    float opponentReaction = 1;
    float opponentTime = 20;
    int worldCode = 1;
    int difficulty = 0;
    int won = 0;  // 1 after a won finish
    float playerSpeed = 0, opponentSpeed = 0;
    float bonusPoints = 0;
    int tyreGrade = 0;
    int drawnTrack = 0;  // the random track index, remembered after a loss
    int released = 0;    // 1 once the moped was let go at green
    float launchRPM = 0;  // the engine speed when the moped moved off

    // ---- operations by name ----
    void starttii();      // arm the race: clock at -8, the opponent's difficulty, the finish line
    void itsemaaliin();   // the player finished: records, the result and the prize
    void enemymaaliin();  // the opponent finished: its time and the difficulty ladder
    void tarkastaenemy(); // the player far ahead of a still-driving opponent
    void resettii();      // re-arm after a finish

    // ---- the opponent ----
    void setOpponentReaction(float r) { opponentReaction = r; }
    void setOpponentSpeed(float s) { opponentSpeed = s; }

    // ---- RaceLink ----
    float raceClock() const override { return clock; }
    void finishRecorded(const FinishRecord& r) override;

    void onCreated() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void placeTrack();
    void setMopo();
    void applyDifficulty();
    void countdownEvents(double clock);
    void clearLaunchPrompt();
    void afterGreen();
    void releaseMoped();
    void takeReaction(const BikeControl& bike, float raceTime);
    void finishScreen();
    void recordTime(float raceTime);
    void showLoss();
    void payWin();
    void resultBonusLines(const BikeControl* bike);
    void reactionAndWarmUpLines();
    void resultTimes();
    void setText(std::string_view object, const std::string& text) const;
    void setRestartLabel(const char* label) const;
    void showRideMenu() const;
    void moveFinishLine(int w);
    void playStartSound(const std::string& clip);
    void lamp(int index, bool on);
    BikeControl* bike() const;
    Opponent* opponent() const;
    void volumeToZero();
};

}  // namespace fd
