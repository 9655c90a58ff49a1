// The rider: the seated figure "Player" that rides on a moped's body, and
// the loose rag-doll rider "playerrigid" that takes its place in a fall.
//
// The figure's origin is the seat point (where the hips rest), facing +z;
// the moped templates place it on their body ("MainBody"). Its bones carry
// the names the ride looks up (" L Calf" lifts the left foot off the
// footrest at the start), "Skin_Mesh" is the rider's jacket and "helmet" the
// helmet; the first-person camera switches those two off.
#pragma once

namespace fd {

class Object;
class Runtime;
class Scene;

// Builds "Player" (with its BikeAnimation) as a child of `parent`, at the
// parent's origin.
Object& buildRider(Scene& scene, Object& parent);

// The rag-doll template's name.
inline constexpr const char* kRiderRagdollTemplate = "playerrigid";
// Registers "playerrigid": eleven rigid bodies in the seated pose, joined
// at the neck, spine, shoulders and hips (cone joints) and at the elbows and
// knees (hinges).
void registerRiderTemplates(Runtime& rt);

}  // namespace fd
