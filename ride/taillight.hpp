// taillight: the moped's tail light as a small 2D trigger body. Touching
// the ground tagged "maa" with it pays 200 coins for the stunt, once; the
// light then drops as a loose body and is gone 100 physics steps later.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class taillight : public Component {
public:
    Object* sound1 = nullptr;  // the object "sound3"
    int laskee = 0;            // 1 once touched: counting down to removal
    float mytime = 0;          // physics steps since the touch
    int coins = 0;
    int howmany = 0;
    int maa = 0;

    void onStart() override;
    void onTrigger(const Contact& c) override;
    void onPhysicsStep() override;
};

}  // namespace fd
