// StuntRewards: what a ride stunt tells the component that shows its coin
// reward before it asks for the pop-up by name (the moped assembly on
// "bikespawn" shows "+ Tail to ground!" with the amount it was given).
#pragma once

namespace fd {

class StuntRewards {
public:
    virtual ~StuntRewards() = default;
    // The coins the next stunt pop-up shows.
    virtual void setRewardCoins(float coins) = 0;
};

}  // namespace fd
