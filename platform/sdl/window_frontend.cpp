// The game's window: SDL2 with an OpenGL 3.3 core context through GLEW.
// Each frame the scene is drawn straight into the window's back buffer (3D,
// then the UI). The finished frame is presented when the next frame starts
// (its input poll or its drawing), so between frames the back buffer still
// holds it for a screenshot. A separate off-screen frame and a blit would
// cost the software renderer a full-screen copy every frame.
#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "platform/gl/frame_readback.hpp"
#include "platform/gl/scene_renderer.hpp"
#include "platform/gl/ui_pass.hpp"
#include "platform/render.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

// Keeps the GL driver (loaded by the GL library for the display) mapped
// until the program ends, even after the display closes. Driver leaks then
// stay attributable to the driver in leak reports instead of showing as
// addresses of an unloaded module.
void pinGlDriver() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> seen;
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        bool driver = path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos ||
                      path.find("libLLVM") != std::string::npos || path.find("libGLX_mesa") != std::string::npos;
        if (driver && seen.insert(path).second) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

class WindowFrontend : public Frontend {
public:
    ~WindowFrontend() override {
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            input_.reset();
            renderer_.reset();
            ui_.reset();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const WindowOptions& o, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        videoReady_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) | (o.hidden ? SDL_WINDOW_HIDDEN : 0);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window_) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        pinGlDriver();
        glewExperimental = GL_TRUE;
        GLenum g = glewInit();
        if (g != GLEW_OK) {
            error = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(g));
            return false;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        renderer_ = std::make_unique<gl::SceneRenderer>();
        ui_ = std::make_unique<gl::UiPass>();
        if (!renderer_->init(error) || !ui_->init(error)) return false;
        input_ = std::make_unique<SdlInput>();
        return true;
    }

    void pollInput(Runtime& rt) override {
        present();
        input_->poll(rt, window_);
    }

    void render(Scene& scene) override {
        SDL_GL_MakeCurrent(window_, context_);
        present();
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        w = std::max(w, 1), h = std::max(h, 1);
        renderer_->render(scene, 0, w, h);
        UiDrawList list = buildUiDrawList(scene, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ui_->draw(list, w, h);
        frameW_ = w, frameH_ = h;
        framed_ = true;
        unpresented_ = true;
    }

    bool screenshot(const std::string& path, std::string& error) override {
        if (!framed_) {
            error = "no frame drawn yet";
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        if (!unpresented_) {
            error = "the last frame was already shown; take the screenshot right after a frame";
            return false;
        }
        return writePngRgb(path, frameW_, frameH_, gl::readBackBufferRgb(frameW_, frameH_), error);
    }

    bool windowed() const override { return true; }

    // Between frames the back buffer holds nothing once the last frame was
    // shown, so the scene is drawn into it again as it is now; the frame's
    // own drawing shows that picture first and then draws over it.
    bool readScreen(Scene& scene, int& width, int& height, std::vector<uint8_t>& rgb, std::string& error) override {
        SDL_GL_MakeCurrent(window_, context_);
        if (!unpresented_) render(scene);
        if (frameW_ < 1 || frameH_ < 1) {
            error = "the window has no size";
            return false;
        }
        width = frameW_, height = frameH_;
        rgb = gl::readBackBufferRgb(frameW_, frameH_);
        return true;
    }

private:
    void present() {
        if (!unpresented_) return;
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SwapWindow(window_);
        unpresented_ = false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoReady_ = false;
    bool framed_ = false;
    bool unpresented_ = false;  // drawn into the back buffer, not yet swapped
    int frameW_ = 0, frameH_ = 0;
    std::unique_ptr<gl::SceneRenderer> renderer_;
    std::unique_ptr<gl::UiPass> ui_;
    std::unique_ptr<SdlInput> input_;
};

}  // namespace

std::unique_ptr<Frontend> createWindowFrontend(const WindowOptions& options) {
    auto f = std::make_unique<WindowFrontend>();
    std::string error;
    if (!f->open(options, error)) {
        logLine("window: " + error);
        return nullptr;
    }
    return f;
}

}  // namespace fd
