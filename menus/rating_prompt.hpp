// The rating prompt (`rate`): shown once, on the first scene start after
// the lifetime wheelie total has passed 50 000; its link opens the game's
// store page.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class RatingPrompt : public Component {
public:
    std::string address;  // the game's store page, from the game's links

    void onStart() override;
    void openmylink();
    void killme();
    bool invoke(std::string_view op) override;

    static constexpr float kWheeliesBeforeAsking = 50000;
};

}  // namespace fd
