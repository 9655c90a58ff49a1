// Frame time of the game's own scenes in the window: every drag track and
// the highway ride, with the graphics setting High (sun shadows) and Low (no
// shadows), while a scripted rider races (clutch launch, throttle, shifts).
// Prints the median and 99th percentile frame time per scene and setting,
// and the peak resident memory. Run it under a display (xvfb-run) on the
// software renderer; see docs/performance.md for the command.
//   bench_scene_frames [frames per run] [world code ...]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_figures.hpp"
#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace {

using fdbench::cpuMs;
using fdbench::Figures;

// Frames of scene 1 with world code w from the first second on: the rider
// holds the clutch, opens the throttle, lets the clutch go and changes up.
Figures run(fd::Frontend& frontend, int w, int graphics, int frames) {
    auto store = fd::Store::memory();
    fd::keys::firstGarageDone.set(*store, 1);
    fd::keys::mopedInUse.set(*store, 1);
    fd::keys::graphicsHigh.set(*store, graphics);
    for (int n = 0; n < fd::kPartSlots; ++n) fd::keys::partCondition(n).set(*store, 100);
    fd::Runtime rt(*store, 1);
    fd::registerGameContent(rt);
    rt.setFrontend(&frontend);
    rt.loadScene(0);  // the ride figures come from the garage
    rt.frame(1.0f / 60);
    fd::keys::worldCode.set(*store, w);
    rt.loadScene(1);
    fd::Controls& c = rt.controls();
    std::vector<double> ms;
    const int first = 60;
    double cpu0 = 0;
    for (int f = 0; f < first + frames; ++f) {
        if (f == 30) c.press("clutch");
        if (f == 40) c.press("throttle");
        if (f == 90) c.release("clutch");
        if (f % 240 == 200) c.press("up");
        if (f % 240 == 201) c.release("up");
        if (f == first) cpu0 = cpuMs();
        auto t0 = std::chrono::steady_clock::now();
        rt.frame(1.0f / 60);
        if (f >= first) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = cpuMs() - cpu0;
    rt.setFrontend(nullptr);
    return fdbench::figuresOf(std::move(ms), cpu);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    std::vector<int> worlds;
    for (int i = 2; i < argc; ++i) worlds.push_back(std::atoi(argv[i]));
    if (worlds.empty()) worlds = {1, 2, 3, 4, 5, 6, 1001};
    fd::WindowOptions o;
    o.vsync = false;
    auto frontend = fd::createWindowFrontend(o);
    if (!frontend) {
        std::fprintf(stderr, "bench_scene_frames: no window (is DISPLAY set?)\n");
        return 1;
    }
    std::printf("%-6s %-36s %-36s\n", "world", "High (shadows)", "Low (no shadows)");
    for (int w : worlds) {
        Figures high = run(*frontend, w, 1, frames);
        Figures low = run(*frontend, w, 0, frames);
        std::printf("%-6d median %5.1f ms p99 %5.1f cpu %5.1f   median %5.1f ms (%3.0f fps) p99 %5.1f cpu %5.1f\n", w,
                    high.medianMs, high.p99Ms, high.cpuMsPerFrame, low.medianMs, 1000 / low.medianMs, low.p99Ms,
                    low.cpuMsPerFrame);
        std::fflush(stdout);
    }
    frontend.reset();
    fdbench::printPeakResidentMemory();
    return 0;
}
