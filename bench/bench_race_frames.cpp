// Frame time of a whole drag race in the window, phase by phase: the
// countdown from the scene load to the green lamp, the launch (the first two
// seconds after green), the race to the player's finish line, the finish
// (two seconds after it: the moped brakes, the fanfare, the sound fades) and
// the result card (six seconds of it). Each phase reports its median and
// 99th percentile frame time, the frame rate of the median and the CPU time
// per frame of the whole process, once with the graphics setting High (sun
// shadows) and once Low. The rider is the drag race benchmark's
// (fdbench::rideRaceFrame).
// Run it under a display (xvfb-run) on the software renderer; see
// docs/performance.md for the command.
//   bench_race_frames [track index 0..7 ...]   (none: the track challenge 60 draws)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame_figures.hpp"
#include "bench/race_player.hpp"
#include "engine/runtime.hpp"
#include "modes/drag_race.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace {

using fdbench::cpuMs;
using fdbench::Figures;

enum Phase { kCountdown, kLaunch, kRace, kFinish, kResultCard, kPhases };
const char* const kPhaseNames[kPhases] = {"countdown", "launch", "race", "finish", "result card"};
constexpr int kLaunchFrames = 120;      // two seconds after green
constexpr int kFinishFrames = 120;      // two seconds after the finish line
constexpr int kResultCardFrames = 360;  // six seconds of the result card
constexpr int kMostFrames = 60 * 120;   // a race that never ends stops here

struct RaceFigures {
    std::string track;
    Figures phase[kPhases];
    int frames[kPhases] = {};
};

// The track a race drew, in plain words.
std::string trackOf(const fd::DragRace& race) {
    const fd::TrackInfo* t = fd::trackByTemplate(fd::randomTrackTemplate(race.drawnTrack));
    return t ? t->name : "?";
}

// One quarter-mile race of challenge 60 on `track` (-1: the track it draws).
RaceFigures race(fd::Frontend& frontend, int track, int graphics) {
    auto store = fd::Store::memory();
    fd::Runtime rt(*store, 1);
    fdbench::setUpRacePlayer(*store, rt);
    fd::keys::graphicsHigh.set(*store, graphics);
    rt.setFrontend(&frontend);
    rt.loadScene(0);  // the ride figures come from the garage stand-in
    rt.frame(1.0f / 60);
    fd::keys::worldCode.set(*store, 60);
    if (track >= 0) fd::keys::nextTrack.set(*store, track);
    rt.loadScene(1);

    RaceFigures out;
    std::vector<double> ms[kPhases];
    double cpu[kPhases] = {};
    fd::Controls& c = rt.controls();
    int green = -1, finish = -1;
    for (int f = 0; f < kMostFrames; ++f) {
        const fd::DragRace* dr = rt.scene()->findComponent<fd::DragRace>();
        if (!dr) break;
        if (green < 0 && dr->launch != 0) green = f;
        if (finish < 0 && dr->playerFinished) finish = f;
        Phase p = green < 0                       ? kCountdown
                  : finish < 0                    ? (f - green < kLaunchFrames ? kLaunch : kRace)
                  : f - finish < kFinishFrames    ? kFinish
                  : f - finish < kFinishFrames + kResultCardFrames ? kResultCard
                                                                     : kPhases;
        if (p == kPhases) break;
        if (out.track.empty()) out.track = trackOf(*dr);
        fdbench::rideRaceFrame(c, f);
        const double cpu0 = cpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        rt.frame(1.0f / 60);
        ms[p].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu[p] += cpuMs() - cpu0;
    }
    for (int p = 0; p < kPhases; ++p) {
        out.frames[p] = static_cast<int>(ms[p].size());
        out.phase[p] = fdbench::figuresOf(std::move(ms[p]), cpu[p]);
    }
    rt.setFrontend(nullptr);
    return out;
}

void print(const char* setting, const RaceFigures& r) {
    std::printf("%s, %s\n", setting, r.track.c_str());
    for (int p = 0; p < kPhases; ++p) {
        const Figures& f = r.phase[p];
        std::printf("  %-12s %5d frames  median %5.1f ms (%3.0f fps)  p99 %5.1f ms  cpu %5.1f ms\n", kPhaseNames[p],
                    r.frames[p], f.medianMs, f.medianMs > 0 ? 1000 / f.medianMs : 0.0, f.p99Ms, f.cpuMsPerFrame);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> tracks;
    for (int i = 1; i < argc; ++i) tracks.push_back(std::atoi(argv[i]));
    if (tracks.empty()) tracks = {-1};
    fd::WindowOptions o;
    o.vsync = false;
    auto frontend = fd::createWindowFrontend(o);
    if (!frontend) {
        std::fprintf(stderr, "bench_race_frames: no window (is DISPLAY set?)\n");
        return 1;
    }
    for (int t : tracks) {
        print("High (shadows)", race(*frontend, t, 1));
        print("Low (no shadows)", race(*frontend, t, 0));
    }
    frontend.reset();
    fdbench::printPeakResidentMemory();
    return 0;
}
