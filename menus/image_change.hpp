// An image that steps through four pictures on a fixed beat of physics
// steps (`imagechange`): with a period L, the first picture for L steps,
// then the second, the fourth and the third for L steps each, the second
// again up to 15 L steps, and round again.
#pragma once
#include "engine/component.hpp"

namespace fd {

class ImageChange : public Component {
public:
    int kuva1 = 0, kuva2 = 0, kuva3 = 0, kuva4 = 0;  // sprite ids
    float mytime = 0;  // physics steps since the round began
    int laskurr = 10;  // the period L

    void onPhysicsStep() override;
};

}  // namespace fd
