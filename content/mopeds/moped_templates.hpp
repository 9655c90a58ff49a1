// The moped templates "mopo1" .. "mopo31": low-poly mopeds with the named
// mounts, variants and links the ride, the dressing and the garage use.
//
// Root "mopo" + n (RigidBody, BikeControl, MopedFigures and the moped's views:
// EngineSound, MopedSounds, NitroEffects, WheelEffects, HudReadouts,
// RidePrompt), its children in
// order:
//   0 "Main": the body, pitched by the wheelie about the rear axle
//       0 "chassisparent": child 0 the chassis variants 0..2 (each with its
//         "takarenkaanpaikka" rear axle marker), children 1..4 the brake
//         variants of the per-moped dressing
//       1 "bodywork": tank, panels and fairings (labelled "body"), seat,
//         engine, lamps
//       2 "Steer": fork, bars, lamp; "AxleFront" > "WheelFront"
//       3 "AxleBack" > "WheelBack"
//       4 "putkenpaikka", 5 "turbonpaikka", 6 "nitronpaikka",
//       7 "iskarinpaikka": five variants each
//       8 "Components": 0 exhaust smoke, 1 nitro glow, 2 nitro flame,
//         3..5 the camera viewpoints
//       9 "kickstandparent": child 0 the kickstand
//       10 "etujarrulevyparent", 11 "takajarrulevyparent": brake discs
//       12 "Player": the rider
//   1 "Collider": the body's box
//   2 "Sounds": the engine, nitro, gear and crash sources
// "WheelFront": child 0 "eturengas" (0 hub, 1 disc, 2..6 tyres of stages
// 0..4, 7..11 rims of stages 0..4), children 1..4 older rim variants.
// "WheelBack": child 0 "takarengas" (0 hub, 1 disc, 2 sprocket, 3..7 tyres,
// 8..12 rims), children 1..5 older rim variants.
#pragma once

namespace fd {

class Object;
class Runtime;
class Scene;
struct BikeDefinition;

// Builds moped n (1 .. 31) as a new root object named "mopo" + n; nullptr
// for a number without a model.
Object* buildMoped(Scene& s, int n);
// The settings moped n's template gives its BikeControl (gear ratios,
// wheels, wheelie base, surfaces) without building the moped; false for a
// number without a model.
bool mopedBikeDefinition(int n, BikeDefinition& out);
// Registers "mopo1" .. "mopo31". The catalogue must hold one entry per
// model: a catalogue that does not match the models ends the program.
void registerMopedTemplates(Runtime& rt);

}  // namespace fd
