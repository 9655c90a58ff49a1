// The garage: how long its start takes until the moped is on show and the
// buttons answer (headless and in the window), how long opening the shop
// takes, and the frame time of the garage view and the shop view with the
// graphics setting High and Low. Run it under a display (xvfb-run) on the
// software renderer; see docs/performance.md for the command.
//   bench_garage [frames per view]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/frame_figures.hpp"
#include "content/game_content.hpp"
#include "engine/runtime.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Garage {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    double startMs = 0;

    Garage(fd::Frontend* frontend, int graphics) {
        fd::keys::graphicsHigh.set(*store, graphics);
        fd::registerGameContent(rt);
        rt.setFrontend(frontend);
        const auto t0 = Clock::now();
        rt.loadScene(0);
        rt.frame(1.0f / 60);  // the showroom starts: the first start, the moped on show
        startMs = msSince(t0);
    }
    ~Garage() { rt.setFrontend(nullptr); }
    fdbench::Figures frames(int n) {
        std::vector<double> ms;
        const double cpu0 = fdbench::cpuMs();
        for (int f = 0; f < n; ++f) {
            const auto t0 = Clock::now();
            rt.frame(1.0f / 60);
            ms.push_back(msSince(t0));
        }
        return fdbench::figuresOf(ms, fdbench::cpuMs() - cpu0);
    }
    double click(const char* name) {
        const auto t0 = Clock::now();
        if (fd::Object* o = rt.scene()->find(name))
            for (const auto& c : o->components()) c->onClick();
        rt.frame(1.0f / 60);
        return msSince(t0);
    }
};

void print(const char* what, const fdbench::Figures& f) {
    std::printf("  %-12s median %5.1f ms (%3.0f fps) p99 %5.1f cpu %5.1f\n", what, f.medianMs, 1000 / f.medianMs, f.p99Ms,
                f.cpuMsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    {
        Garage headless(nullptr, 1);
        std::printf("headless: garage start %.1f ms, shop opened in %.1f ms\n", headless.startMs,
                    headless.click("openshopbutton"));
    }
    fd::WindowOptions o;
    o.vsync = false;
    auto frontend = fd::createWindowFrontend(o);
    if (!frontend) {
        std::fprintf(stderr, "bench_garage: no window (is DISPLAY set?)\n");
        return 1;
    }
    for (int graphics : {1, 0}) {
        Garage g(frontend.get(), graphics);
        std::printf("window, %s: garage start %.1f ms\n", graphics ? "High" : "Low", g.startMs);
        g.frames(60);
        print("garage view", g.frames(frames));
        std::printf("  shop opened in %.1f ms\n", g.click("openshopbutton"));
        g.frames(60);
        print("shop view", g.frames(frames));
        std::fflush(stdout);
    }
    frontend.reset();
    fdbench::printPeakResidentMemory();
    return 0;
}
