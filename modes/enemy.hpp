// The drag race opponent on the scene object "enemy": a body pushed along
// the track after its reaction time, one nitro boost, a scripted wheelie
// pose on some races, and a display moped dressed from the per-challenge
// tables (index world code - 1, set by the scene from data/opponents.json).
#pragma once
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace fd {

class RigidBody;

class enemy : public Component {
public:
    float reaction = 0.3f;
    float acceleration = 50;
    float maxspeed = 60;
    int liikkuu = 0;
    RigidBody* mybody = nullptr;
    float mytimer = 0;
    float speed = 1;
    Object* vanne = nullptr;
    Object* vanne2 = nullptr;
    std::vector<float> reactions, maxspeeds, accelerations;
    int maa = 1;
    int easynow = 0;
    int onkorata = 1;
    int randomact = 0;
    int nitrois = 0;
    int nitroison = 0;
    int randomnitrometer = 0;
    std::vector<int> enemybiketype, color, rims, chasis, nitro;
    Object* omamain = nullptr;
    int voitti = 0;
    // The paint palette the `color` table indexes (the paint shop's list).
    std::vector<Color> maalit;

    void vaihavastus();
    void makeeasey();
    void makeeasy2();
    void makemedium();
    void makehard();
    void makehard2();
    void startrace();
    void dressing();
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
    void paintOpponent();
};

}  // namespace fd
