// The ride's sound objects and the effect bank's play operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ride_sounds.hpp"
#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "ride/effect_sounds.hpp"
#include "ride/fire_sound.hpp"
#include "ride/music_player.hpp"
#include "ride/turbo_sound.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

using fdtest::SceneFixture;

namespace {

// A single effect bank with its audio source on one object, without the rest of the ride, so each
// play operation can be checked through the source's state and lastPlayed().
struct BankFixture : SceneFixture {
    fd::EffectSounds* bank = nullptr;
    fd::AudioSource* source = nullptr;

    BankFixture() {
        fd::setMasterVolume(1);
        load([this](fd::Scene& s) {
            fd::Object& o = s.create("sound1");
            source = &o.add<fd::AudioSource>("suttaa", false, 0.4f);
            bank = &o.add<fd::EffectSounds>();
        }, 1);
        // The first frame starts the bank, which plays "startsound". Tests that expect nothing new
        // to be played compare with that name.
        frames(1);
    }
    // A looping burnout on the source, as the bank's own clip.
    void burnout() {
        // Starts the loop but leaves lastPlayed() at "startsound", so an effect played after it
        // can be told apart.
        bank->soitakumenpoltto();
        // In a helper, a failed ASSERT leaves only the helper; the calling test goes on.
        ASSERT_TRUE(source->loop);
    }
};

}  // namespace

TEST(RideSounds, EveryObjectCarriesItsComponentAndRealClips) {
    SceneFixture fx;
    fd::keys::partInUse(1).set(*fx.store, 3);  // a fitted turbo keeps "sound4"
    fx.load([](fd::Scene& s) { fd::buildRideSounds(s); }, 1);
    fx.frames(2);
    fd::Scene& s = *fx.rt.scene();

    for (const char* name : {"sound1", "sound3", "sound4", "sound5", "music"}) {
        fd::Object* o = s.find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->get<fd::AudioSource>(), nullptr) << name;
    }
    EXPECT_NE(s.find("sound1")->get<fd::EffectSounds>(), nullptr);
    EXPECT_NE(s.find("sound3")->get<fd::EffectSounds>(), nullptr);
    EXPECT_NE(s.find("sound4")->get<fd::TurboSound>(), nullptr);
    EXPECT_NE(s.find("sound5")->get<fd::FireSound>(), nullptr);
    EXPECT_NE(s.find("music")->get<fd::MusicPlayer>(), nullptr);

    // Every clip the banks name is one the audio platform makes.
    const fd::EffectSounds& b = *s.find("sound1")->get<fd::EffectSounds>();
    // The loop runs over pointers to the bank's own strings, so a clip name changed in the
    // component is checked without touching this list.
    for (const std::string* clip :
         {&b.startsound, &b.idlesound, &b.record, &b.record2, &b.record3, &b.record4, &b.blowoff, &b.tyreChange,
          &b.burnout, &b.priceDrop, &b.cash, &b.licenceplate, &b.licenceplate2, &b.explosion, &b.tail, &b.spray,
          &b.buttonpush, &b.cat1, &b.cat2, &b.pig1, &b.pig2, &b.carhorn})
        EXPECT_NE(fd::findAudioClip(*clip), nullptr) << *clip;
    const fd::MusicPlayer& m = *s.find("music")->get<fd::MusicPlayer>();
    for (const std::string* clip : {&m.track1, &m.track2, &m.track3}) EXPECT_NE(fd::findAudioClip(*clip), nullptr);
    EXPECT_NE(fd::findAudioClip(s.find("sound5")->get<fd::FireSound>()->fire), nullptr);
    EXPECT_NE(fd::findAudioClip(s.find("sound4")->get<fd::AudioSource>()->clip), nullptr);
    EXPECT_TRUE(s.find("sound4")->get<fd::AudioSource>()->isPlaying());
    EXPECT_TRUE(s.find("music")->get<fd::AudioSource>()->isPlaying());
}

TEST(RideSounds, NoTurboFittedTakesTheWhistleAway) {
    SceneFixture fx;
    // With 1 stored instead of the 3 used above, the turbo object must not survive the start.
    fd::keys::partInUse(1).set(*fx.store, 1);
    fx.load([](fd::Scene& s) { fd::buildRideSounds(s); }, 1);
    fx.frames(2);
    // The search covers inactive objects too, so the object must really be gone and not just
    // switched off.
    EXPECT_EQ(fx.rt.scene()->findIncludingInactive("sound4"), nullptr);
    EXPECT_NE(fx.rt.scene()->find("sound1"), nullptr);
}

TEST(SoundBank, StartKicksTheMopedThenLoopsAfterASecond) {
    BankFixture fx;
    EXPECT_EQ(fx.bank->lastPlayed(), "startsound");
    // The kick sound plays once. Only when its second is over does the source go into a loop.
    EXPECT_FALSE(fx.source->loop);
    fx.frames(70);  // a little over one second of scaled time
    EXPECT_TRUE(fx.source->loop);
    EXPECT_TRUE(fx.source->isPlaying());
}

// Each effect: its clip, and whether it cuts off a sounding loop first.
TEST(SoundBank, EffectsPlayTheirClipAndStopFirstWhereTheyShould) {
    struct Row {
        const char* op;
        const char* clip;
        bool stopsFirst;
    };
    const Row rows[] = {
        {"soitabuttonpush", "buttonpush", true}, {"soitaspray", "spray", true},
        {"soitatail", "tail", true},             {"soitaalennus", "moottoriminus", true},
        {"soitaosto", "cash", true},             {"soitarengas", "rengasalas", true},
        {"soitablowoff", "blowoff", true},       {"soitapaukku", "explosion", false},
    };
    for (const Row& r : rows) {
        BankFixture fx;
        // With a loop already sounding, the loop flag afterwards shows whether the effect stopped
        // the source: it is cleared by those that stop first and kept by the explosion.
        fx.burnout();
        // Any pitch other than 1 will do; it makes the reset by the effect visible.
        fx.source->pitch = 1.7f;
        // Sent by name, as other objects do it. The ASSERT catches an operation that the bank does
        // not know.
        ASSERT_TRUE(fx.bank->object().sendMessage(r.op)) << r.op;
        EXPECT_EQ(fx.bank->lastPlayed(), r.clip) << r.op;
        EXPECT_EQ(fx.source->loop, !r.stopsFirst) << r.op;
        EXPECT_FLOAT_EQ(fx.source->pitch, 1.0f) << r.op;  // one-shots play at pitch 1
        EXPECT_TRUE(fx.source->isPlaying()) << r.op;
    }
}

TEST(SoundBank, BlowOffPlaysAtFullVolume) {
    BankFixture fx;
    fx.bank->soitablowoff();
    // The fixture's source starts at 0.4, so a value of 1 must come from the operation.
    EXPECT_FLOAT_EQ(fx.source->volume, 1.0f);
}

TEST(SoundBank, HornAndPlatesWaitForSilence) {
    for (const char* op : {"soitahorn", "soitalicence", "soitalicence2"}) {
        BankFixture fx;
        fx.burnout();
        fx.bank->object().sendMessage(op);
        // The request is dropped, not queued: nothing new is played and the loop goes on.
        EXPECT_EQ(fx.bank->lastPlayed(), "startsound") << op << " played over a sounding source";
        EXPECT_TRUE(fx.source->loop) << op;
        // Ends the burnout so that the source is silent. The same request must now get through.
        fx.bank->lopetakumenpoltto();
        ASSERT_FALSE(fx.source->isPlaying());
        fx.bank->object().sendMessage(op);
        EXPECT_NE(fx.bank->lastPlayed(), "startsound") << op;
    }
}

TEST(SoundBank, FanfareFollowsTheDrawnNumber) {
    // 0..4 drawn: 1 record2, 2 record, 3 record3, 0 and 4 record4.
    const char* byDraw[] = {"record4", "record2", "record", "record3", "record4"};
    BankFixture fx;
    for (int i = 0; i < 40; ++i) {
        // A copy of the runtime's generator shows the next draw without using it up. It must be
        // taken anew in each round, right before the call, and holds only while the fanfare's
        // first draw is this same range.
        fd::Random predict = fx.rt.random();
        const int r = predict.rangeInclusive(0, 4);
        fx.bank->soitaennatys();
        // A draw of 3 must play "record3", and a draw of 0 "record4".
        EXPECT_EQ(fx.bank->lastPlayed(), byDraw[r]) << "draw " << r;
    }
}

TEST(SoundBank, AnimalsPickEitherClipWithoutStopping) {
    BankFixture fx;
    fx.burnout();
    std::vector<std::string> heard;
    // Which clip comes is random, so the test collects many plays. With even chances, forty rounds
    // make it next to impossible for one of the four to be missing.
    for (int i = 0; i < 40; ++i) {
        fx.bank->soitakissa();
        heard.push_back(fx.bank->lastPlayed());
        fx.bank->soitapossu();
        heard.push_back(fx.bank->lastPlayed());
    }
    // Eighty animal sounds later the burnout still loops, so none of them stopped the source.
    EXPECT_TRUE(fx.source->loop);
    for (const char* clip : {"kissa1", "kissa2", "possu1", "possu2"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), clip), heard.end()) << clip;
}

TEST(SoundBank, FireIsAOneShotOnSound5) {
    SceneFixture fx;
    fd::FireSound* fire = nullptr;
    fd::AudioSource* src = nullptr;
    fx.load([&](fd::Scene& s) {
        fd::Object& o = s.create("sound5");
        // The source has no clip of its own; the sound comes from the component alone.
        src = &o.add<fd::AudioSource>();
        fire = &o.add<fd::FireSound>();
    }, 1);
    fx.frames(1);
    EXPECT_TRUE(fire->object().sendMessage("soitafire"));
    // One-shots are counted apart from the source's own clip, so exactly one shows that the
    // message started a single sound.
    EXPECT_EQ(src->oneShotsPlaying(), 1);
}
