/*
 * Drains SDL's event queue once per poll and sends each event where it belongs: keys, pad buttons
 * and triggers to the mapper under the names its bindings use, pointers and text to the UI and
 * controls, stick and accelerometer readings to the mapper's tilt. The mapper is updated after the
 * queue is empty, so a key pressed this frame already counts in this frame's steering. Pads and
 * the accelerometer are opened here and closed before their SDL subsystems quit.
 */
#include "platform/sdl/sdl_input.hpp"

#include <string>

#include "engine/runtime.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

// SDL's own button names give "Pad a" or "Pad dpleft", the spelling the default bindings rely on.
std::string padButtonName(Uint8 button) {
    const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
    return std::string("Pad ") + (n ? n : "?");
}

}  // namespace

SdlInput::SdlInput() {
    // A subsystem that fails to start is left out without an error, and its flag keeps the
    // destructor from quitting it.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    sensorsReady_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (padsReady_)
        for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    if (sensorsReady_) {
        // Stops at the first accelerometer that opens; one that fails to open leaves accel_ null
        // and the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !accel_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = SDL_SensorOpen(i);
    }
}

SdlInput::~SdlInput() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (accel_) SDL_SensorClose(accel_);
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sensorsReady_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

// Takes a device index, which is what SDL's added event carries; the removed event carries an
// instance id instead, hence closePad's different parameter.
void SdlInput::openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(index)) pads_.push_back(p);
}

void SdlInput::closePad(SDL_JoystickID id) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
            SDL_GameControllerClose(pads_[i]);
            pads_.erase(pads_.begin() + long(i));
            return;
        }
    }
}

void SdlInput::poll(Runtime& rt, SDL_Window* window) {
    int w = 1, h = 1;
    // Window units, as in mouse events; on a high-density display these can differ from the pixels
    // the frame is drawn in. Finger positions are scaled by the same size, and a resize during the
    // drain takes effect at the next poll.
    SDL_GetWindowSize(window, &w, &h);
    if (rt.scene()) uiSetWindowSize(*rt.scene(), w, h);
    rt.controls().setScreenSize(w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, rt, w, h);
    mapper_.update(rt.time().deltaTime, rt.controls());
}

void SdlInput::handle(const SDL_Event& e, Runtime& rt, int w, int h) {
    Controls& c = rt.controls();
    Scene* scene = rt.scene();
    switch (e.type) {
        case SDL_QUIT:
            rt.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key-up events may go to another window once focus is lost, so held keys are let
                // go here, or the throttle could stick. The trigger flags stay: a trigger held
                // through this must fall to half travel before it can press again.
                mapper_.releaseAll(c);
                c.cancelPointers();
                c.setWindowFocused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                c.setWindowFocused(true);
            }
            break;
        case SDL_KEYDOWN:
            // The UI gets key repeats too, so holding Backspace keeps deleting.
            if (scene && e.key.keysym.sym == SDLK_BACKSPACE) uiKey(*scene, UiKey::Backspace);
            if (scene && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) uiKey(*scene, UiKey::Enter);
            // Repeats are dropped here as well as in the mapper, because after releaseAll the
            // mapper no longer knows the key and would take a repeat for a new press.
            if (!e.key.repeat) mapper_.keyDown(SDL_GetKeyName(e.key.keysym.sym), c);
            break;
        case SDL_KEYUP:
            mapper_.keyUp(SDL_GetKeyName(e.key.keysym.sym), c);
            break;
        case SDL_TEXTINPUT:
            if (scene) uiTextInput(*scene, e.text.text);
            break;
        // Touches also arrive as mouse events from SDL; those are skipped so
        // each touch counts once, with its own pointer.
        case SDL_MOUSEBUTTONDOWN:
            // The mouse is pointer 0, and its left button alone presses.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                routePointerDown(scene, c, 0, float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                routePointerUp(scene, c, 0, float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) routePointerMove(scene, c, 0, float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                const float notches = float(e.wheel.y);
                // A flipped wheel reports the opposite sign, so -1 becomes 1 notch.
                c.scrollWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Keeps the low 14 bits and adds 1, giving 1 to 16384, so a finger cannot take the
            // mouse's pointer 0.
            int pointer = 1 + int(e.tfinger.fingerId & 0x3fff);
            // SDL gives finger positions as fractions of the window: 0.25 across a width of 800 is
            // 200.
            float x = e.tfinger.x * float(w), y = e.tfinger.y * float(h);
            if (e.type == SDL_FINGERDOWN) routePointerDown(scene, c, pointer, x, y);
            else if (e.type == SDL_FINGERUP) routePointerUp(scene, c, pointer, x, y);
            else routePointerMove(scene, c, pointer, x, y);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The name leaves out which pad it was, so open pads act together as one.
            mapper_.keyDown(padButtonName(e.cbutton.button), c);
            break;
        case SDL_CONTROLLERBUTTONUP:
            mapper_.keyUp(padButtonName(e.cbutton.button), c);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Full left is -32768, slightly below -1 after the division; the mapper clamps it.
            float v = float(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) mapper_.setStickTilt(v);
            // Triggers act as buttons past half travel.
            bool* state = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? &leftTrigger_
                          : e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? &rightTrigger_
                                                                            : nullptr;
            // Acts when the trigger crosses the threshold, not on each motion event: 16383 is
            // still up, 16384 is down. For other axes state is null.
            if (state && (v > 0.5f) != *state) {
                *state = v > 0.5f;
                const char* name = state == &leftTrigger_ ? "Pad lefttrigger" : "Pad righttrigger";
                if (*state) mapper_.keyDown(name, c);
                else mapper_.keyUp(name, c);
            }
            break;
        }
        case SDL_SENSORUPDATE:
            if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_))
                mapper_.setSensorTilt(e.sensor.data[0] / SDL_STANDARD_GRAVITY);
            break;
        default:
            break;
    }
}

}  // namespace fd
