// The scene dump: what a player sees and hears in the loaded scene, as one
// JSON document. Its format is described field by field in docs/dumps.md
// and only ever grows: no field changes what it means.
#pragma once
#include <iosfwd>

namespace fd {

class Runtime;

// Writes the document for the runtime's scene as it stands now: the scene's
// index and name, the time scale, every object in hierarchy order with its
// transform, its UI pieces and its sound sources, and the moped in use.
void dumpScene(const Runtime& rt, std::ostream& out);

}  // namespace fd
