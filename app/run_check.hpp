// The game's own backend checks uploaded runs in a process of their own:
// a replay needs the game's tables and pictures to itself, and the game's
// main loop is using them. The backend writes the run to a file and runs
// this very program on it (`moped --check-run FILE`), which prints its
// verdict.
#pragma once
#include <string>

#include "services/backend/server.hpp"

namespace fd {

// `--check-run FILE`: "checked STATISTIC VALUE" and exit code 0, or
// "refused: REASON" and exit code 3.
int checkRunCommand(const std::string& path);

// The backend's check: the run replayed by a child process of the game.
bool checkRunInChildProcess(const std::string& runText, backend::RunVerdict& verdict, std::string& why);

}  // namespace fd
