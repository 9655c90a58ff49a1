// The sound on/off button: its state is kept under "ismuted" and drives the
// master volume; the button's image shows `normal` while muted and `muted`
// while the sound is on.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class mutesound : public Component {
public:
    int muteison = 0;
    int muted = 0;   // sprite ids of the button image
    int normal = 0;

    void changevoice();
    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    void showImage(int sprite);
};

}  // namespace fd
