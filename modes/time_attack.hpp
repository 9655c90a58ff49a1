// TimeAttack: laps of a circuit. The goal line ends a lap and starts the
// next, the checkpoints between count the lap as valid, the lap clock runs
// in the physics step, the moped's path is sampled ten times a second, and
// the best lap's path is saved under the track's keys and replayed by a
// ghost that the rider races against.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "modes/ghost_path.hpp"

namespace fd {

class Ghost;
class RigidBody;

// The time attack, on the scene object "mapwood".
class TimeAttack : public Component {
public:
    static constexpr float kSampleInterval = 0.1f;
    static constexpr float kGhostFollow = 0.03f;  // share of the way to the next sample, per frame

    float lapTime = 0;     // the current lap clock, seconds
    float record = 9999;   // the best lap of this visit
    int checkpoint = 1;    // checkpoints passed in this lap; the first lap starts with one
    int running = 0;       // 1 while the clock and the sampling run
    int track = 6;         // the prefix of the path's save keys
    std::string ghostTemplate = "ghostmoped";
    Path lap;              // this lap's samples
    Path ghostPath;        // what the ghost replays
    int samples = 0;       // samples of this lap; also the ghost's index into its path

    // A lap that passed enough checkpoints ended (record or not): how many
    // so far this visit, and the time of the last one. Read by whoever
    // counts laps.
    int validLaps = 0;
    float lastValidLap = 0;

    // ---- operations by name ----
    void findparts();       // links the moped and starts the clock
    void updateposition();  // takes one sample
    void checkpointnow();   // an intermediate checkpoint was passed
    void startrace();       // the goal line: ends a lap and starts the next
    void startrace2();      // another lap end: stops, keeps the lap without comparing

    Object* ghost() const;
    Object* sampledMoped() const;

    void onCreated() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;

private:
    void keepLap(float zOffset);
    void newGhost();

    Handle<RigidBody> moped_;
    Handle<Ghost> ghost_;
};

}  // namespace fd
