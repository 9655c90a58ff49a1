// The names the window module exports and the loader looks up.
#pragma once

namespace fd {
class Frontend;
struct WindowOptions;
namespace audio {
class Output;
}
}  // namespace fd

// Bumped whenever an entry's signature or the types passed change, so a
// module left over from another build is refused rather than called.
#define FD_WINDOW_MODULE_VERSION 1

extern "C" {
int fd_window_module_version();
// An owned frontend, or nullptr when no window opens.
fd::Frontend* fd_window_module_frontend(const fd::WindowOptions* options);
// An owned OpenAL output, or nullptr when no device opens.
fd::audio::Output* fd_window_module_audio();
}
