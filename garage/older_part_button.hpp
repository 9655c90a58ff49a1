// A stage button of the older parts menu: choosing it previews the stage
// on the garage preview "mopo33", prices it (free when stage 1 or paid
// before for the moped on show) and shows the menu's new total.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class OlderPartButton : public Component {
public:
    int number = 1;     // the stage, 1 to 5
    int isexhaust = 0;  // the category: 0 rims, 1 exhaust, 2 brake, 3 suspension, 4 turbo, 5 nitro
    int bought = 0;     // 1 when this stage was paid for the moped on show
    int mopo = 0;       // the moped on show

    void select();
    void showparts();

    bool invoke(std::string_view op) override;
};

}  // namespace fd
