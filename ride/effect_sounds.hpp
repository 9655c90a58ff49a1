// EffectSounds: the shared effect-sound bank. One audio source on the object
// and one play operation per effect. The ride's main bank is on "sound1";
// the tail light plays through the second bank on "sound3"; the garage
// menus use theirs.
#pragma once
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace fd {

class AudioSource;

// An effect-sound bank, on "sound1" (and "sound3") of the ride.
class EffectSounds : public Component {
public:
    // The bank's clips, by name.
    std::string startsound = "startsound";
    std::string idlesound = "idlesound";
    std::string record = "record";
    std::string record2 = "record2";
    std::string record3 = "record3";
    std::string record4 = "record4";
    std::string blowoff = "blowoff";
    std::string tyreChange = "rengasalas";
    std::string burnout = "suttaa";
    std::string priceDrop = "moottoriminus";
    std::string cash = "cash";
    std::string licenceplate = "licenceplate";
    std::string licenceplate2 = "licenceplate2";
    std::string explosion = "explosion";
    std::string tail = "tail";
    std::string spray = "spray";
    std::string buttonpush = "buttonpush";
    std::string cat1 = "kissa1";
    std::string cat2 = "kissa2";
    std::string pig1 = "possu1";
    std::string pig2 = "possu2";
    std::string carhorn = "carhorn";

    // The clip of the last one-shot this bank started ("" before any).
    const std::string& lastPlayed() const { return lastPlayed_; }

    void soitabuttonpush();
    void soitaspray();
    void soitatail();
    void soitaalennus();
    void soitaosto();
    void soitarengas();
    void soitablowoff();
    void soitahorn();
    void soitalicence();
    void soitalicence2();
    void soitaennatys();
    void soitakissa();
    void soitapossu();
    void soitapaukku();
    void soitakumenpoltto();
    void lopetakumenpoltto();
    // Waits a second, then loops the source's own clip (idleloop).
    void idlesounds();
    void idleloop();

    void onStart() override;
    bool invoke(std::string_view op) override;

private:
    AudioSource* source() const;
    // Looping off, the source stopped, pitch 1.
    void stopFirst(AudioSource& s);
    void shot(AudioSource& s, const std::string& clip);
    void stopThenPlay(const std::string& clip);
    std::string lastPlayed_;
};

}  // namespace fd
