// MusicPlayer: the background music. Every scene start plays the next of
// three tracks, the rotation kept under "musa".
#pragma once
#include <string>

#include "engine/component.hpp"

namespace fd {

// The background music, on the scene's music object.
class MusicPlayer : public Component {
public:
    std::string track1 = "musa1";
    std::string track2 = "musa2";
    std::string track3 = "musa3";
    int trackNumber = 0;  // the rotation's number this start played

    void onStart() override;
};

}  // namespace fd
