// The online lobby, scene 2: the room name, create, join random, ready and
// start, the rows of the room's players and the player overview, over the
// start strip where the race will be.
#pragma once

namespace fd {

class Object;
class Scene;

void buildLobbyScene(Scene& s);
// The garage's entry window "gotoonline" (out of view until opened): the
// fee, the prize, pay and enter, close.
Object& buildOnlineEntryWindow(Scene& s, Object& canvas);

}  // namespace fd
