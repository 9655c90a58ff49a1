// Runs one of the game's own programs as a child process and reads what it
// prints: the program and its arguments go to the system as they are (no
// shell reads them), its standard output comes back, and a child that runs
// past its time is stopped.
#pragma once
#include <string>
#include <vector>

namespace fd {

struct ChildResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;   // -1 when it did not exit by itself
    std::string output;  // its standard output, at most 64 KiB
};

ChildResult runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds);

// The folder of the running executable ("." when it cannot be read).
std::string executableFolder();

}  // namespace fd
