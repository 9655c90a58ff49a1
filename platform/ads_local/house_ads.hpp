// The house ads the local ads service shows: the game's own promotions.
#pragma once
#include "engine/math.hpp"

namespace fd::house_ads {

struct Promotion {
    const char* title;
    const char* line;
    Color art;     // the picture's main colour
    Color stripe;  // its racing stripes
};

inline constexpr Promotion kPromotions[] = {
    {"RACE A FRIEND ONLINE", "Two riders, one strip: who reacts first wins 10 000 coins", {0.12f, 0.34f, 0.72f, 1},
     {1, 0.72f, 0.12f, 1}},
    {"NEW TRACKS TO WIN", "The airport, the desert and the stadium wait in the challenge list", {0.62f, 0.22f, 0.16f, 1},
     {1, 0.9f, 0.7f, 1}},
    {"MORE MOPEDS IN THE SHOP", "Thirty mopeds, seven part slots, thirty-two paints", {0.16f, 0.52f, 0.3f, 1},
     {0.95f, 0.95f, 0.95f, 1}},
    {"RIDE THE CITY", "Time attack laps, wheelie points and a police car that never sleeps", {0.36f, 0.2f, 0.56f, 1},
     {1, 0.45f, 0.7f, 1}},
};
inline constexpr int kPromotionCount = sizeof(kPromotions) / sizeof(kPromotions[0]);

}  // namespace fd::house_ads
