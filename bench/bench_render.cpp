// Frame time of the window renderer on a busy scene: 200 lit objects that
// cast shadows and a full HUD of 60 UI elements, at 1280x720, with shadows
// on and off. Prints the median and 99th percentile frame time and the
// peak resident memory. Run it under a display (xvfb-run) on the software
// renderer; see docs/performance.md for the command.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_figures.hpp"
#include "engine/runtime.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace {

using fd::Vec2;
using fd::Vec3;

// Turning about the vertical axis keeps the objects moving from frame to frame, so a measured
// frame never repeats the scene before it. Speed is in degrees per second: at 30 and a step of
// 1/60 s an object turns half a degree. The x and z angles are set to zero on each update, and the
// wrap keeps the y angle from growing over a long run.
class Turner : public fd::Component {
public:
    float speed = 30;
    void onUpdate(float dt) override {
        object().setLocalEuler({0, fd::wrapDegrees(object().localEuler().y + speed * dt), 0});
    }
};

// Builds the same scene on each run, with no random placement, so that figures from different runs
// can be compared. The HUD's 60 elements are twelve panels of four (panel, two labels, bar), eight
// buttons and four dials.
void buildBenchScene(fd::Scene& s) {
    s.system<fd::RenderSettings>();
    fd::Object& sun = s.create("Directional Light");
    sun.setLocalEuler({50, -30, 0});
    fd::Light& l = sun.add<fd::Light>();
    l.shadows = fd::LightShadows::Soft;
    // The farthest object stands about 47 units from the camera, so the whole grid lies within
    // this distance.
    l.shadowDistance = 60;
    fd::Object& cam = s.create("Main Camera");
    Vec3 eye{0, 9, -22};
    cam.setLocalPosition(eye);
    // The view aims at z = 8, about the middle of the grid, whose rows run from z = -4 to 19.4.
    cam.setLocalRotation(fd::Quat::lookRotation(Vec3{0, 0, 8} - eye));
    cam.add<fd::Camera>().farClipPlane = 555;

    auto ground = std::make_shared<const fd::Mesh>(fd::makePlane(300, 300));
    s.create("Ground")
        .add<fd::MeshRenderer>(ground, std::vector{fd::Material::make("grass", {0.38f, 0.62f, 0.27f, 1})})
        .castShadows = false;
    const std::shared_ptr<const fd::Mesh> meshes[] = {
        std::make_shared<const fd::Mesh>(fd::makeBox({1, 1, 1}, 0.08f)),
        std::make_shared<const fd::Mesh>(fd::makeCylinder(0.5f, 1.2f, 12)),
        std::make_shared<const fd::Mesh>(fd::makeSphere(0.6f, 6, 10)),
        std::make_shared<const fd::Mesh>(fd::makeTorus(0.45f, 0.15f, 16, 6)),
    };
    const fd::Color colours[] = {{0.9f, 0.2f, 0.15f, 1}, {0.1f, 0.7f, 0.85f, 1}, {1, 0.7f, 0.1f, 1}, {0.9f, 0.9f, 0.88f, 1}};
    for (int i = 0; i < 200; ++i) {
        fd::Object& o = s.create("thing" + std::to_string(i));
        // Twenty columns by ten rows. The integer division picks the row: i = 47 is column 7, row
        // 2, at x = -5.6 and z = 1.2.
        o.setLocalPosition({float(i % 20) * 2.2f - 21, 0.7f, float(i / 20) * 2.6f - 4});
        // The mesh changes with each object and the colour with every fourth, so all 16 pairs
        // occur before they repeat: i = 6 is a sphere in the second colour.
        o.add<fd::MeshRenderer>(meshes[i % 4], std::vector{fd::Material::make("m", colours[(i / 4) % 4])});
        o.add<Turner>().speed = float(10 + i % 7 * 10);
    }

    fd::Object& canvas = fd::uiCanvas(s);
    for (int i = 0; i < 12; ++i) {
        // Six panels to a row, 224 apart and 200 wide, leave gaps of 24; the first six sit at y =
        // 300 and the rest at -300.
        float x = -560 + float(i % 6) * 224, y = i < 6 ? 300 : -300;
        fd::Object& panel = fd::uiPanel(s, canvas, "panel" + std::to_string(i), {x, y}, {200, 90});
        fd::uiLabel(s, panel, "label", {0, 18}, {190, 30}, "Speed 123", 24);
        fd::uiLabel(s, panel, "value", {0, -18}, {190, 30}, "4th gear 9876 rpm", 18);
        fd::Object& bar = fd::uiObject(s, panel, "bar", {0, -38}, {180, 8});
        fd::UiImage& img = bar.add<fd::UiImage>(fd::UiImage::kAccent);
        img.fill = fd::UiFill::Horizontal;
        img.fillAmount = 0.2f + 0.05f * float(i);
    }
    for (int i = 0; i < 8; ++i)
        fd::uiButton(s, canvas, "button" + std::to_string(i), {-490 + float(i) * 140, -200}, {120, 56}, "Go", nullptr, "");
    for (int i = 0; i < 4; ++i) {
        fd::Object& dial = fd::uiObject(s, canvas, "dial" + std::to_string(i), {-300 + float(i) * 200, 120}, {120, 120});
        fd::UiImage& img = dial.add<fd::UiImage>(fd::Color{1, 1, 1, 0.8f}, fd::UiImageStyle::Round);
        img.fill = fd::UiFill::Radial;
        img.fillAmount = 0.3f + 0.15f * float(i);
    }
}

using fdbench::cpuMs;
using fdbench::Figures;

// Wall time is taken around each frame, CPU time once around the whole loop. The warm-up runs on
// every call, so the first frames after a changed setting stay out of the figures.
Figures measure(fd::Runtime& rt, int frames) {
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) rt.frame(1.0f / 60.0f);  // warm up: uploads, shadow map
    double cpu0 = cpuMs();
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        rt.frame(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return fdbench::figuresOf(std::move(ms), cpuMs() - cpu0);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 and is raised to 20, which still leaves 10 frames for
    // the halved run below.
    int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    rt.registerScene(0, "bench", buildBenchScene);
    rt.loadScene(0);
    fd::WindowOptions o;
    // With vsync on, a frame would wait for the display and the figures would show its refresh
    // rate.
    o.vsync = false;
    auto frontend = fd::createWindowFrontend(o);
    if (!frontend) {
        std::fprintf(stderr, "bench_render: no window (is DISPLAY set?)\n");
        return 1;
    }
    rt.setFrontend(frontend.get());
    rt.frame(1.0f / 60.0f);
    std::printf("scene: %zu objects, %zu UI quads\n", rt.scene()->objectCount(),
                fd::buildUiDrawList(*rt.scene(), 1280, 720).quads.size());

    Figures on = measure(rt, frames);
    // Shadows stay off from here on, so the run without UI differs from this one only by the
    // canvas.
    rt.scene()->system<fd::RenderSettings>().shadows = false;
    Figures off = measure(rt, frames);
    // The parts: the UI's draw list on the CPU, and the 3D frame alone.
    auto t0 = std::chrono::steady_clock::now();
    // The lists are discarded; the time is averaged over the 50 builds.
    for (int i = 0; i < 50; ++i) fd::buildUiDrawList(*rt.scene(), 1280, 720);
    double uiListMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 50;
    fd::Object* canvas = rt.scene()->find("Canvas");
    canvas->setActive(false);
    Figures bare = measure(rt, frames / 2);
    // Active again before the optional screenshot.
    canvas->setActive(true);
    if (argc > 2) {
        std::string error;
        if (!frontend->screenshot(argv[2], error)) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
    // The runtime outlives the window, so it must let go of the pointer before the window is
    // destroyed.
    rt.setFrontend(nullptr);
    frontend.reset();

    std::printf("frames per setting: %d\n", frames);
    std::printf("shadows on : median %.2f ms (%.0f fps), p99 %.2f ms, cpu %.2f ms per frame\n", on.medianMs,
                1000 / on.medianMs, on.p99Ms, on.cpuMsPerFrame);
    std::printf("shadows off: median %.2f ms (%.0f fps), p99 %.2f ms, cpu %.2f ms per frame\n", off.medianMs,
                1000 / off.medianMs, off.p99Ms, off.cpuMsPerFrame);
    std::printf("shadows off, no UI: median %.2f ms, cpu %.2f ms per frame; UI draw list alone: %.2f ms\n",
                bare.medianMs, bare.cpuMsPerFrame, uiListMs);
    fdbench::printPeakResidentMemory();
    return 0;
}
