// The recipes of the game's clips, grouped by family. Private to the audio
// code; the clip bank makes each one on first use.
#pragma once
#include <vector>

#include "platform/audio/synth.hpp"

namespace fd::audio {

struct Recipe {
    const char* name;
    bool loop;
    Samples (*make)();
    size_t frames;  // how many samples make() gives: the silent clip's length
};

const std::vector<Recipe>& engineRecipes();  // engine loops, turbo, gears, tyres
const std::vector<Recipe>& effectRecipes();  // menu, shop, crash and animal sounds
const std::vector<Recipe>& musicRecipes();   // fanfares, start lamps and music

}  // namespace fd::audio
