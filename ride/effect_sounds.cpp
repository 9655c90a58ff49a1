/*
 * Every effect plays on the object's one audio source, either as a one-shot of a named clip or as
 * a loop of the source's own clip. The loop flag, pitch, volume and playing state therefore carry
 * over from one operation to the next. Some operations stop what is playing, some give way to it
 * and some leave it alone. Without a source nothing plays.
 */
#include "ride/effect_sounds.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "state/names.hpp"

namespace fd {

AudioSource* EffectSounds::source() const { return object().get<AudioSource>(); }

void EffectSounds::stopFirst(AudioSource& s) {
    s.loop = false;
    s.stop();
    s.pitch = 1;
}

// One-shots all pass through here, so lastPlayed_ never names a loop started with play().
void EffectSounds::shot(AudioSource& s, const std::string& clip) {
    s.pitch = 1;
    s.playOneShot(clip);
    lastPlayed_ = clip;
}

void EffectSounds::stopThenPlay(const std::string& clip) {
    AudioSource* s = source();
    if (!s) return;
    stopFirst(*s);
    shot(*s, clip);
}

void EffectSounds::soitabuttonpush() { stopThenPlay(buttonpush); }
void EffectSounds::soitaspray() { stopThenPlay(spray); }
void EffectSounds::soitatail() { stopThenPlay(tail); }
void EffectSounds::soitaalennus() { stopThenPlay(priceDrop); }
void EffectSounds::soitaosto() { stopThenPlay(cash); }
void EffectSounds::soitarengas() { stopThenPlay(tyreChange); }

void EffectSounds::soitablowoff() {
    AudioSource* s = source();
    if (!s) return;
    // No other operation here sets the volume, so it stays at 1 for the effects that follow.
    s->volume = 1;
    stopFirst(*s);
    shot(*s, blowoff);
}

void EffectSounds::soitahorn() {
    AudioSource* s = source();
    // While the source is playing, the horn is dropped, not queued.
    if (!s || s->isPlaying()) return;
    stopFirst(*s);
    shot(*s, carhorn);
}

void EffectSounds::soitalicence() {
    AudioSource* s = source();
    // Gives way like the horn, but leaves the loop flag as it was.
    if (!s || s->isPlaying()) return;
    shot(*s, licenceplate);
}

void EffectSounds::soitalicence2() {
    AudioSource* s = source();
    if (!s || s->isPlaying()) return;
    shot(*s, licenceplate2);
}

// The draw comes before stopThenPlay looks for a source, so a bank without one still uses up a
// random number.
void EffectSounds::soitaennatys() {
    // 1 picks record2, 2 record, 3 record3, and both ends record4.
    const int r = runtime().random().rangeInclusive(0, 4);
    const std::string& clip = r == 1 ? record2 : r == 2 ? record : r == 3 ? record3 : record4;
    stopThenPlay(clip);
}

void EffectSounds::soitakissa() {
    AudioSource* s = source();
    if (!s) return;
    // The upper end is left out, so the draw is 0 or 1.
    shot(*s, runtime().random().rangeExclusive(0, 2) == 0 ? cat1 : cat2);
}

void EffectSounds::soitapossu() {
    AudioSource* s = source();
    if (!s) return;
    shot(*s, runtime().random().rangeExclusive(0, 2) == 0 ? pig1 : pig2);
}

void EffectSounds::soitapaukku() {
    AudioSource* s = source();
    if (!s) return;
    shot(*s, explosion);
}

void EffectSounds::soitakumenpoltto() {
    AudioSource* s = source();
    if (!s) return;
    // The loop runs until lopetakumenpoltto or an operation that goes through stopFirst ends it.
    s->loop = true;
    s->play();
}

// The source is shared, so this ends an idle loop too. Unlike stopFirst it keeps the pitch.
void EffectSounds::lopetakumenpoltto() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = false;
    s->stop();
}

// The delayed call goes by name, so the string has to match the entry in invoke.
void EffectSounds::idlesounds() { object().invokeLater("idleloop", 1.0f); }

void EffectSounds::idleloop() {
    AudioSource* s = source();
    if (!s) return;
    s->loop = true;
    s->play();
}

// The idle loop is scheduled even without a source, since idleloop checks for one itself when it
// runs.
void EffectSounds::onStart() {
    if (AudioSource* s = source()) shot(*s, startsound);
    idlesounds();
}

bool EffectSounds::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"soitabuttonpush", &EffectSounds::soitabuttonpush},
                              {"soitaspray", &EffectSounds::soitaspray},
                              {names::kPlayTailSound, &EffectSounds::soitatail},
                              {"soitaalennus", &EffectSounds::soitaalennus},
                              {"soitaosto", &EffectSounds::soitaosto},
                              {"soitarengas", &EffectSounds::soitarengas},
                              {names::kPlayBlowOff, &EffectSounds::soitablowoff},
                              {names::kPlayHorn, &EffectSounds::soitahorn},
                              {"soitalicence", &EffectSounds::soitalicence},
                              {names::kPlayWheelieWarning, &EffectSounds::soitalicence2},
                              {names::kPlayRecordSound, &EffectSounds::soitaennatys},
                              {"soitakissa", &EffectSounds::soitakissa},
                              {"soitapossu", &EffectSounds::soitapossu},
                              {"soitapaukku", &EffectSounds::soitapaukku},
                              {"soitakumenpoltto", &EffectSounds::soitakumenpoltto},
                              {"lopetakumenpoltto", &EffectSounds::lopetakumenpoltto},
                              {"idlesounds", &EffectSounds::idlesounds},
                              {"idleloop", &EffectSounds::idleloop}});
}

}  // namespace fd
