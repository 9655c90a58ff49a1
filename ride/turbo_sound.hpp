// TurboSound: the turbo whistle on "sound4". It builds up while the
// throttle is held and hisses the blow-off through "sound1" when it is let
// go. Only a fitted turbo (part 2 or above in slot 1) keeps the object.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

// The turbo whistle, on "sound4".
class TurboSound : public Component {
public:
    int turboStage = 0;  // the turbo part in use
    int fitted = 0;
    float pitch = 0.5f;
    float volume = 0.2f;
    Object* moped = nullptr;
    Object* effectBank = nullptr;  // "sound1"
    int boost = 0;                 // the build-up, 0..100
    int ready = 0;
    Object* turboNeedle = nullptr;
    Object* turboNeedle3d = nullptr;

    // Clears `ready` and links the moped again a second later.
    void resettt();
    // The second after the start: links "mopo" and arms the whistle.
    void linkmopo();

    void onStart() override;
    void onPhysicsStep() override;
    bool invoke(std::string_view op) override;
};

}  // namespace fd
