// KeptTurn: a local rotation a ride part sets from a few angles every frame
// or step (a wheel's spin, the steering, the tachometer needle), kept with
// the angles it came from. The same angles give the very same rotation, so
// while the part still holds it nothing is set: its pose and its
// children's, already worked out, stay as they are. A part that something
// else turned since is turned again.
#pragma once
#include "engine/math.hpp"

namespace fd {

class Object;

class KeptTurn {
public:
    // Sets `o`'s local rotation to Quat::euler(angles) unless it holds the
    // rotation these angles gave last time.
    void setLocalEuler(Object& o, const Vec3& angles);
    // For a rotation made another way: true when `o` holds the rotation
    // that was set from `angles` last time (see keep).
    bool holds(const Object& o, const Vec3& angles) const;
    // Remembers the rotation `o` holds as the one `angles` give.
    void keep(const Object& o, const Vec3& angles);
    // Whatever was kept no longer follows from the angles alone.
    void forget() { kept_ = false; }

private:
    bool kept_ = false;
    Vec3 angles_{};
    Quat rotation_{};
};

}  // namespace fd
