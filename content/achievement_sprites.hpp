// The pictures of the achievement window: the round badge behind each
// icon and the three looks of a row's button.
#pragma once

namespace fd::achievement_sprites {

int badge();      // a disc with a light ring, tinted per statistic
int locked();     // the button while the goal is not reached: a dark pill
int claimable();  // the button of an entry to claim: an amber pill
int claimed();    // the button of a claimed entry: a green pill

}  // namespace fd::achievement_sprites
