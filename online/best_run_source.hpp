// Where the ranking upload finds the best run of a distance to send with
// its time: the run's file beside the save store, which the game keeps when
// a race sets a new best time. The runtime's `service<BestRunSource>()`;
// none in a run that keeps no runs.
#pragma once
#include <string>

#include "online/ranking_rules.hpp"

namespace fd {

class BestRunSource {
public:
    virtual ~BestRunSource() = default;
    // The run as it goes to the backend (without the ghost's path), or
    // empty: a list without runs (manual gears, wins), no kept run, a run
    // whose time is not the store's best of its distance, one too large to
    // send, or the very run the backend has ranked already.
    virtual std::string runToSend(ranking::List list) = 0;
    // The backend ranked `runText`: it is not sent again.
    virtual void accepted(ranking::List list, const std::string& runText) = 0;
};

}  // namespace fd
