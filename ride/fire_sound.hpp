// FireSound: the one-shot fire sound on "sound5".
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// The fire sound, on "sound5".
class FireSound : public Component {
public:
    std::string fire = "fire";

    void soitafire();  // plays the fire once
    bool invoke(std::string_view op) override;
};

}  // namespace fd
