// One entry of the challenge list: a challenge (its world code) that shows
// whether it is won, open or locked, and starts the drag race when open.
// The entry's child 1 is its marker, child 0 its caption.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class ChallengeEntry : public Component {
public:
    int challengenumber = 1;  // the world code this entry rides
    int iswon = 0;            // 1: won, the gold marker
    int unlocked = 0;         // 1: may be started

    // Sets the marker and `unlocked` from `iswon`: a won challenge is open,
    // the first of each page of 50 is always open, every other is locked
    // until the list opens it.
    void check();
    // Opens the entry (the list does this for challenges a win has opened).
    void markOpen();
    // Starts the challenge when it is open (challenge 1 always is).
    void click();

    bool invoke(std::string_view op) override;

private:
    void show(int state);
};

}  // namespace fd
