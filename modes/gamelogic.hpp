// The drag race session on the scene object "gamelogic": places the track,
// runs the start lamps on the race clock, measures the reaction, keeps the
// records, decides the winner, pays the prize and moves the difficulty.
#pragma once
#include <string>

#include "engine/component.hpp"
#include "ride/race_link.hpp"

namespace fd {

class BikeControl;
class enemy;

class gamelogic : public Component, public RaceLink {
public:
    float startrpm = 0;
    int playing = 0;
    float mytimer = -8;  // the race clock; race time = clock - 6
    Object* textt = nullptr;    // "current wheelie": the start prompt
    Object* valot = nullptr;    // "startlight"
    Object* laptime = nullptr;  // "timeattacktext": the running time
    std::string startsound1 = "startsound1";
    std::string startsound2 = "startsound2";
    float bestreaction = 5;
    float besttime8 = 50, besttime4 = 50, besttime1 = 50;
    int liikkuuko = 0;
    Object* mopo = nullptr;
    float mylaptime = 99;
    int itsemaalissa = 0;
    int vihollinenmaalissa = 0;
    int coins = 0;
    float myreaction = 4;
    float enemyreaction = 1;
    float enemylaptime = 20;
    int maa = 1;
    int difficult = 0;
    int haviot = 0, voitot0s = 0, voitot1s = 0, voitot2s = 0;
    int menimaaliin = 0;
    float myspeed = 0, enemyspeed = 0;
    float bonuspoints = 0;
    int tyrepoints = 0;
    int ranss = 0;
    int liikkui = 0;

    void starttii();
    void itsemaaliin();
    void enemymaaliin();
    void tarkastaenemy();
    void resettii();

    float raceClock() const override { return mytimer; }
    void finishRecorded(const FinishRecord& r) override;

    void onCreated() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void placeTrack();
    void setMopo();
    void countdownEvents(double clock);
    void afterGreen();
    void resultBonusLines(BikeControl* bike);
    void resultTimes();
    void setText(std::string_view object, const std::string& text) const;
    void moveFinishLine(int w);
    void playStartSound(const std::string& clip);
    void lamp(int index, bool on);
    BikeControl* bike() const;
    enemy* opponent() const;
    void volumeToZero();
};

}  // namespace fd
