// SDL's event queue turned into the runtime's controls and the UI's
// pointer and text events: keyboard, mouse and its wheel, touch, gamepads
// and the accelerometer.
#pragma once
#include <SDL2/SDL.h>

#include <vector>

#include "platform/input.hpp"

namespace fd {

class Runtime;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Drains the queue; `window` gives the size touches are scaled to.
    void poll(Runtime& rt, SDL_Window* window);
    const InputMapper& mapper() const { return mapper_; }

private:
    void handle(const SDL_Event& e, Runtime& rt, int windowW, int windowH);
    void openPad(int index);
    void closePad(SDL_JoystickID id);

    InputMapper mapper_;
    std::vector<SDL_GameController*> pads_;
    SDL_Sensor* accel_ = nullptr;
    bool padsReady_ = false;
    bool sensorsReady_ = false;
    bool leftTrigger_ = false, rightTrigger_ = false;
};

}  // namespace fd
