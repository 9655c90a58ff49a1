// The garage stand-in (scene 0) until the garage itself is built: it writes
// the first-start profile, repairs a broken moped, works out the ride
// figures of the moped in use and offers the next drag race or a highway
// ride.
#pragma once

namespace fd {

class Scene;

void buildStartScene(Scene& s);

}  // namespace fd
