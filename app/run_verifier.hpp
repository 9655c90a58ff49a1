// Checks a recorded drag race: the run file is read with every check of
// its own, replayed on a fresh runtime with the game's own simulation, and
// what the replay's race saves is the verdict: the ranking statistic of the
// distance and the value the game uploads for it. A run that does not reach
// the finish, or whose replay ends on another time than the run says, is
// refused with the reason.
#pragma once
#include <string>

#include "services/backend/server.hpp"

namespace fd {

bool verifyRunText(const std::string& runText, backend::RunVerdict& verdict, std::string& why);

}  // namespace fd
