// Registers every scene and template of the game with the runtime.
#pragma once

namespace fd {

class Runtime;

void registerGameContent(Runtime& rt);

}  // namespace fd
