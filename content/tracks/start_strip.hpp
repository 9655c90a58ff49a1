// The ride scene's own start strip, "startstrip": the drag strip with its
// lamps, spawn places, finish trigger and opponent, and a paddock by the
// start line. It is under the moped when the ride places no track, which is
// a ride that still carries the online code after the online lobby.
#pragma once

namespace fd {

class Object;
class Scene;

Object& buildStartStrip(Scene& s);

}  // namespace fd
