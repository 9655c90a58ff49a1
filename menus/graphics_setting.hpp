// The graphics quality switch: "shadow2" 1 is High (soft sun shadows, far
// view), 0 is Low (no shadows, short view). It applies itself 0.3 s after
// the scene starts and after every change.
#pragma once
#include "engine/component.hpp"

namespace fd {

class GraphicsSetting : public Component {
public:
    int shadowison = 1;

    void onStart() override;
    void change();
    void apply();
    bool invoke(std::string_view op) override;

    static constexpr float kFarHigh = 555;
    static constexpr float kFarLow = 222;
};

}  // namespace fd
