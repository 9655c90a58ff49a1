// The race window's two quick entries, on the scene object "startpanel":
// "Drag race" rides the next challenge, "Highway ride" the free ride on
// the highway. Each writes the world code, wears the parts by one ride,
// puts up the loading overlay and loads the ride scene.
#pragma once
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class Scene;
class Store;

// The challenge the drag race entry rides: the saved world code when it is
// a challenge (a won race has moved it on to the next), otherwise the first
// open challenge not yet won.
int nextChallenge(const Store& store);

// Leaves the garage for the ride scene with the world code already saved: a
// moped in use is made sure of, the parts wear by one ride when `wearParts`,
// the loading overlay shows `loadingText`. Every garage button that starts a
// ride goes through here.
void rideFromGarage(Scene& garage, const char* loadingText, bool wearParts);

class RaceEntries : public Component {
public:
    void startrace();
    void starthighway();
    void racemybest();  // the free race over the mile with the best mile run's ghost

    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    void showNextChallenge();
};

}  // namespace fd
