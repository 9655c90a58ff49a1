// The game's side of the window module: createWindowFrontend and the OpenAL
// output, each opening moped_window.so (next to the executable) on first
// use. The module is never closed: its frontend, output and clip buffers
// live until the process ends.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.hpp"
#include "platform/module_file.hpp"
#include "platform/render.hpp"
#include "platform/window/window_module_entry.hpp"
#include "platform/window_module.hpp"

namespace fd {
namespace {

struct Module {
    std::string error;
    decltype(&fd_window_module_frontend) frontend = nullptr;
    decltype(&fd_window_module_audio) audio = nullptr;
};

Module& module() {
    static Module m = [] {
        Module opened;
        std::vector<ModuleEntry> entries = {{"fd_window_module_frontend"}, {"fd_window_module_audio"}};
        if (openModuleFile("moped_window.so", "fd_window_module_version", FD_WINDOW_MODULE_VERSION, entries,
                           opened.error)) {
            opened.frontend = reinterpret_cast<decltype(opened.frontend)>(entries[0].found);
            opened.audio = reinterpret_cast<decltype(opened.audio)>(entries[1].found);
        }
        return opened;
    }();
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
