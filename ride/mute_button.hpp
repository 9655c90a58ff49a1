// MuteButton: the sound on/off button. Its state is kept under "ismuted" and
// drives the master volume; the button's image shows `normalSprite` while
// muted and `mutedSprite` while the sound is on.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// The sound on/off button, on its button object.
class MuteButton : public Component {
public:
    int mutedNow = 0;      // 1 while the sound is off
    int mutedSprite = 0;   // sprite ids of the button image
    int normalSprite = 0;

    void changevoice();  // the button: sound off, or on again
    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    void showImage(int sprite);
};

}  // namespace fd
