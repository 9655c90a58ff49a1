// One burst of particles from the emitter on the same object when the
// effect starts (the explosion at a crashed moped).
#pragma once
#include "engine/component.hpp"

namespace fd {

class ExplosionBurst : public Component {
public:
    int count = 120;
    void onStart() override;
};

}  // namespace fd
