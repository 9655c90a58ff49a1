// gearchange: a gear button of the on-screen controls; `isup` 1 shifts up,
// anything else down, on the moped "mopo".
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class gearchange : public Component {
public:
    int isup = 0;

    void changegear();

    bool invoke(std::string_view op) override;
};

}  // namespace fd
