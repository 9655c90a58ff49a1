// What makes each moped model look and ride like itself: its build, wheel
// size, colours and the settings its BikeControl gets over the defaults.
#pragma once
#include "engine/math.hpp"

namespace fd {

enum class MopedKind {
    Scooter,     // step-through with a floorboard, small wheels, body panels
    Classic,     // tube frame, teardrop tank, sprung saddle
    Sport,       // small fairing, belly pan and tail cowl
    Trail,       // tall enduro: high fender, long seat, high pipe
    Naked,       // big tank, round lamp, twin-spar frame
    Cruiser,     // long and low, raked fork, fat rear tyre
    Supersport,  // full fairing, clip-ons, high tail
    Dragster,    // long swingarm, wheelie bar, tiny front wheel look
};

enum class PipeKind { Low, Chamber, High, Twin, Megaphone };

struct MopedStyle {
    int mopo;
    MopedKind kind;
    float wheelbase;   // metres between the axles
    float radius;      // wheel radius, metres (both wheels)
    float tyre;        // tyre tube thickness, metres
    Color body;        // main paint
    Color accent;      // stripes, fairing details
    Color chassis;     // frame colour
    Color rim;         // rim colour
    Color seat;        // seat colour
    PipeKind pipe;     // the stock exhaust
    int gears;         // ratios including reverse: 4 to 7
    int wheelieBase;   // wheeliearvoalkup
    float maxWheelie;  // degrees; above 100 the rider can loop out
    float mass;        // rigid body, kilograms
};

// The style of moped n (1 .. mopedStyleCount()), or nullptr.
const MopedStyle* mopedStyle(int n);
int mopedStyleCount();

}  // namespace fd
