// The game opens its window and its sound device from a module next to the
// executable (moped_window.so), so a headless run maps none of the window's
// or the sound's libraries. createWindowFrontend and initAudio(true) open it
// on first use; the tests and benchmarks link the same code in instead.
#pragma once
#include <string>

namespace fd {

// Opens the module if it is not open yet: true when it is, otherwise false
// with `error` saying which file failed and why.
bool openWindowModule(std::string& error);

}  // namespace fd
