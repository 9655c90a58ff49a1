// Opponent: the drag race's opponent. A body pushed along the track after
// its reaction time, one nitro boost, a scripted wheelie pose on some races,
// and a display moped dressed from the per-challenge tables (index world
// code - 1, set by the scene from data/opponents.json).
#pragma once
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class RigidBody;

// The drag race's opponent, on the scene object "enemy".
class Opponent : public Component {
public:
    float reaction = 0.3f;
    float acceleration = 50;
    float topSpeed = 60;
    int racing = 0;  // 1 from the green lamp to its finish
    RigidBody* body = nullptr;
    float clock = 0;  // seconds since the green lamp
    float speed = 1;
    Object* rearWheel = nullptr;   // "WheelBackenemy"
    Object* frontWheel = nullptr;  // "WheelFrontenemy"
    // The per-challenge tables, index world code - 1.
    std::vector<float> reactions, topSpeeds, accelerations;
    std::vector<int> mopeds, paints, rims, chassis, nitros;
    int worldCode = 1;
    int easedOnce = 0;  // the big easing (makeeasey) was given
    int onTrack = 1;    // 0 in a free ride: the opponent is gone
    int poseDraw = 0;   // 4 or 5 pose the display moped in a wheelie
    int nitroBoost = 0; // the nitro of the table; 2 and up fire once
    int nitroFired = 0;
    int nitroOffset = 0;  // how far from the usual point the nitro fires
    Object* displayBody = nullptr;  // the display moped's body "enemymain"
    int beaten = 0;  // 1 once the player won the race
    // The paint palette `paints` indexes (the paint shop's list).
    std::vector<Color> palette;

    // ---- operations by name ----
    void vaihavastus();   // the display moped of this challenge
    void makeeasey();     // easier, once: acceleration -2, top speed -6
    void makeeasy2();     // easier: acceleration -1, top speed -3
    void makemedium();    // top speed +2
    void makehard();      // top speed +9, acceleration +1
    void makehard2();     // top speed +15, acceleration +2
    void startrace();     // the green lamp
    void dressing();      // rename and dress the display moped
    void releasecolliders();

    void onCreated() override;
    void onUpdate(float dt) override;
    void onPhysicsStep() override;
    void onTrigger(const Contact& c) override;
    bool invoke(std::string_view op) override;

    // The table index for this world code: world code - 1, kept inside the
    // tables (world code 0 races challenge 1; a code past the end races the
    // last entry) so that every race has an opponent and a moped.
    int tableIndex() const;
    // The x position past which the nitro fires.
    static float nitroPoint(int worldCode, int offset);

private:
    template <class T>
    T entry(const std::vector<T>& table, T fallback) const;
    void dressChassis(int variant);
    Object* dressWheel(const char* from, const char* to, size_t first, int rim);
    void dropStandIns();
    void paintOpponent();
    void fireNitro(float x);
    void pose(float x);
};

}  // namespace fd
