// The one-shot fire sound on "sound5".
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class sound5 : public Component {
public:
    std::string fire = "fire";

    void soitafire();
    bool invoke(std::string_view op) override;
};

}  // namespace fd
