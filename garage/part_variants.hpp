// The part-variant rule: which child variant of a moped's mounts shows for
// each part stage. The ride's moped and every moped in the garage (the one
// in use, the shop's and the stored ones) are dressed by it alike.
//
// Stages are of part slots 0..6 (0 exhaust pipe, 1 turbo, 2 tyres, 3 nitro,
// 4 rims, 5 chassis, 6 motor): the exhaust, turbo and nitro mounts show
// child `stage`; the rear wheel's set shows tyre child stage + 3 and rim
// child stage + 8, the front wheel's tyre stage + 2 and rim stage + 7; the
// chassis set shows variant `stage`, 2 for stages above 2. The motor has no
// visible variant.
#pragma once
#include <array>
#include <string>

namespace fd {

class Object;

struct PartMounts {
    Object* exhaust = nullptr;  // "putkenpaikka"
    Object* turbo = nullptr;    // "turbonpaikka"
    Object* rearWheel = nullptr;   // "WheelBack"
    Object* frontWheel = nullptr;  // "WheelFront"
    Object* nitro = nullptr;    // "nitronpaikka"
    Object* chassis = nullptr;  // "chassisparent"
};

// The mounts of one moped model, found below its root; a stored model's
// mount names carry its slot number (`suffix`).
PartMounts mountsOf(const Object& moped, const std::string& suffix = "");

// The chassis variant a chassis stage shows.
inline int chassisVariant(int stage) { return stage > 2 ? 2 : stage; }

// Hides every variant, then shows those of the stages. Stops at the first
// missing mount or variant and returns false; what was changed stays.
bool showPartVariants(const PartMounts& m, const std::array<int, 7>& stages);

// Moves the model's rear wheel and its contact along the moped's length to the rear-axle
// marker of the chassis variant on show (a stored model's names carry
// `suffix`); nothing moves when a piece is missing.
void moveRearWheelToAxle(Object& moped, const std::string& suffix = "");

}  // namespace fd
