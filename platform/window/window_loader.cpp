// The game's side of the window module: createWindowFrontend and the OpenAL
// output, each opening moped_window.so (next to the executable) on first
// use. The module is never closed: its frontend, output and clip buffers
// live until the process ends.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/audio/audio_output.hpp"
#include "platform/render.hpp"
#include "platform/window/window_module_entry.hpp"
#include "platform/child_process.hpp"
#include "platform/window_module.hpp"

namespace fd {
namespace {

constexpr const char* kModuleName = "moped_window.so";

struct Module {
    bool tried = false;
    std::string error;
    decltype(&fd_window_module_frontend) frontend = nullptr;
    decltype(&fd_window_module_audio) audio = nullptr;
};

template <class F>
bool find(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string("no ") + name;
    return out != nullptr;
}

Module& module() {
    static Module m;
    if (m.tried) return m;
    m.tried = true;
    const std::string path = executableFolder() + "/" + kModuleName;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        m.error = why ? why : path + ": cannot be opened";
        return m;
    }
    std::string missing;
    decltype(&fd_window_module_version) version = nullptr;
    if (!find(handle, "fd_window_module_version", version, missing) ||
        !find(handle, "fd_window_module_frontend", m.frontend, missing) ||
        !find(handle, "fd_window_module_audio", m.audio, missing)) {
        m.error = path + ": " + missing;
    } else if (version() != FD_WINDOW_MODULE_VERSION) {
        m.error = path + ": built for another version of the game";
    }
    if (!m.error.empty()) m.frontend = nullptr, m.audio = nullptr;
    return m;
}

}  // namespace

bool openWindowModule(std::string& error) {
    Module& m = module();
    error = m.error;
    return m.error.empty();
}

std::unique_ptr<Frontend> createWindowFrontend(const WindowOptions& options) {
    Module& m = module();
    return std::unique_ptr<Frontend>(m.frontend ? m.frontend(&options) : nullptr);
}

namespace audio {

std::unique_ptr<Output> openOpenAlOutput() {
    Module& m = module();
    return std::unique_ptr<Output>(m.audio ? m.audio() : nullptr);
}

}  // namespace audio
}  // namespace fd
