// The window module's entries: the frontend and the sound output handed to
// the executable that opened the module.
#include "platform/window/window_module_entry.hpp"

#include "platform/audio/audio_output.hpp"
#include "platform/render.hpp"

#define FD_EXPORT __attribute__((visibility("default")))

extern "C" {

FD_EXPORT int fd_window_module_version() { return FD_WINDOW_MODULE_VERSION; }

FD_EXPORT fd::Frontend* fd_window_module_frontend(const fd::WindowOptions* options) {
    return fd::createWindowFrontend(*options).release();
}

FD_EXPORT fd::audio::Output* fd_window_module_audio() { return fd::audio::openOpenAlOutput().release(); }
}
