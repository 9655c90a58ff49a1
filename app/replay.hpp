// Replays a recorded run: the runtime is put back where the recording
// began (the random generator, the clocks, the held controls, the date),
// the run's scene is built, and every frame is run again with its own
// length and input: the script's before the frame, the window's as the
// frame polls for input. A window replay draws it at the recorded pace and
// takes no live input.
#pragma once

namespace fd {

class Runtime;
class Store;
struct RunFile;

// Fills an empty store with the run's keys.
void restoreRunStore(Store& store, const RunFile& run);
// Runs the whole run; returns the frames it ran.
long replayRun(Runtime& rt, const RunFile& run);

}  // namespace fd
