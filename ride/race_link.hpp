// RaceLink: the race a ridden moped takes part in, as the moped sees it.
// The race component on "gamelogic" implements it; the moped finds it there
// when it crosses the finish line and hands over its finish record. The
// race starts the moped with BikeControl::startRace.
#pragma once

#include "ride/bike_state.hpp"

namespace fd {

class RaceLink {
public:
    virtual ~RaceLink() = default;
    // The race clock, seconds; race time is clock - 6.
    virtual float raceClock() const = 0;
    // The moped crossed the finish line (before it announces "itsemaaliin").
    virtual void finishRecorded(const FinishRecord& record) = 0;
};

}  // namespace fd
