/*
 * Plays the moped's sound effects on the one AudioSource of its own object, fetched afresh for
 * each call, so without a source the effects do nothing. Callers reach the effects by name through
 * invoke. Many of them go through stopThenPlay, which ends what is running; others play over it or
 * give way to it. The same source also carries the loops that idleloop and soitakumenpoltto start,
 * so an effect that stops the source ends the loop too, and it stays off until one of those two
 * runs again.
 */
#include "ride/sound1.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"

namespace fd {

AudioSource* sound1::source() const { return object().get<AudioSource>(); }

// The loop flag is cleared as well, since it would otherwise outlast the stop and apply to the
// next play().
void sound1::stopFirst(AudioSource& s) {
    s.loop = false;
    s.stop();
    s.pitch = 1;
}

// lastPlayed_ records one-shots only; the loops start with play() and leave it as it was.
void sound1::shot(AudioSource& s, const std::string& clip) {
    s.pitch = 1;
    s.playOneShot(clip);
    lastPlayed_ = clip;
}

void sound1::stopThenPlay(const std::string& clip) {
    AudioSource* s = source();
    if (!s) return;
    stopFirst(*s);
    shot(*s, clip);
}

void sound1::soitabuttonpush() { stopThenPlay(buttonpush); }
void sound1::soitaspray() { stopThenPlay(spray); }
void sound1::soitatail() { stopThenPlay(tail); }
void sound1::soitaalennus() { stopThenPlay(moottoriminus); }
void sound1::soitaosto() { stopThenPlay(cash); }
void sound1::soitarengas() { stopThenPlay(rengasalas); }

// Unlike the other shots this one sets the volume, and the source stays at 1 afterwards.
void sound1::soitablowoff() {
    AudioSource* s = source();
    if (!s) return;
    s->volume = 1;
    stopFirst(*s);
    shot(*s, blowoff);
}

// Gives way to a source that reports it is playing, where soitablowoff would cut it off.
void sound1::soitahorn() {
    AudioSource* s = source();
    if (!s || s->isPlaying()) return;
    stopFirst(*s);
    shot(*s, carhorn);
}

void sound1::soitalicence() {
    AudioSource* s = source();
    if (!s || s->isPlaying()) return;
    shot(*s, licenceplate);
}

void sound1::soitalicence2() {
    AudioSource* s = source();
    if (!s || s->isPlaying()) return;
    shot(*s, licenceplate2);
}

void sound1::soitaennatys() {
    // 1 picks record2, 2 record, 3 record3, and both ends record4.
    const int r = runtime().random().rangeInclusive(0, 4);
    // Five values share four clips: 0 and 4 both fall through to record4, so on an even draw it
    // comes up two times in five and each other clip once.
    const std::string& clip = r == 1 ? record2 : r == 2 ? record : r == 3 ? record3 : record4;
    stopThenPlay(clip);
}

// The upper bound is excluded, so the draw is 0 or 1. Nothing is stopped first, so a running loop
// goes on beneath the shot.
void sound1::soitakissa() {
    AudioSource* s = source();
    if (!s) return;
    shot(*s, runtime().random().rangeExclusive(0, 2) == 0 ? kissa1 : kissa2);
}

void sound1::soitapossu() {
    AudioSource* s = source();
    if (!s) return;
    shot(*s, runtime().random().rangeExclusive(0, 2) == 0 ? possu1 : possu2);
}

void sound1::soitapaukku() {
    AudioSource* s = source();
    if (!s) return;
    shot(*s, explosion);
}

// Loops the clip the source itself holds, at the pitch and volume it has now, until
// lopetakumenpoltto or a stopping effect ends it.
void sound1::soitakumenpoltto() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = true;
    s->play();
}

void sound1::lopetakumenpoltto() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = false;
    s->stop();
}

void sound1::idlesounds() { object().invokeLater("idleloop", 1.0f); }

void sound1::idleloop() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = true;
    s->play();
}

// The start sound gets one second to itself before idleloop sets the source looping.
void sound1::onStart() {
    if (AudioSource* s = source()) shot(*s, startsound);
    idlesounds();
}

bool sound1::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"soitabuttonpush", &sound1::soitabuttonpush},
                              {"soitaspray", &sound1::soitaspray},
                              {"soitatail", &sound1::soitatail},
                              {"soitaalennus", &sound1::soitaalennus},
                              {"soitaosto", &sound1::soitaosto},
                              {"soitarengas", &sound1::soitarengas},
                              {"soitablowoff", &sound1::soitablowoff},
                              {"soitahorn", &sound1::soitahorn},
                              {"soitalicence", &sound1::soitalicence},
                              {"soitalicence2", &sound1::soitalicence2},
                              {"soitaennatys", &sound1::soitaennatys},
                              {"soitakissa", &sound1::soitakissa},
                              {"soitapossu", &sound1::soitapossu},
                              {"soitapaukku", &sound1::soitapaukku},
                              {"soitakumenpoltto", &sound1::soitakumenpoltto},
                              {"lopetakumenpoltto", &sound1::lopetakumenpoltto},
                              {"idlesounds", &sound1::idlesounds},
                              {"idleloop", &sound1::idleloop}});
}

}  // namespace fd
