// The background music: every scene start plays the next of three tracks,
// the rotation kept under "musa".
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

class musat : public Component {
public:
    std::string musa1 = "musa1";
    std::string musa2 = "musa2";
    std::string musa3 = "musa3";
    int musanumero = 0;

    void onStart() override;
};

}  // namespace fd
