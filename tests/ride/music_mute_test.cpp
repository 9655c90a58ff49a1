// The music rotation over "musa" and the mute button over "ismuted".
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/music_player.hpp"
#include "ride/mute_button.hpp"
#include "state/save_keys.hpp"
#include "tests/engine/scene_fixture.hpp"

using fdtest::SceneFixture;

namespace {

// The store belongs to the fixture and not to the scene, so the saved track number carries over
// from one start to the next.
struct MusicFixture : SceneFixture {
    fd::AudioSource* src = nullptr;
    MusicFixture() {
        rt.registerScene(1, "ride", [this](fd::Scene& s) {
            fd::Object& o = s.create("music");
            src = &o.add<fd::AudioSource>("ownclip", true, 0.5f);
            o.add<fd::MusicPlayer>();
        });
    }
    // Starts the scene again and returns the clip the music plays.
    std::string start() {
        // Loading runs the builder again, which points src at the new scene's source. A pointer
        // kept from an earlier start must not be used.
        rt.loadScene(1);
        frames(1);
        // The source's own clip passes whether or not it is playing, while a numbered track must
        // really be playing.
        EXPECT_TRUE(src->isPlaying() || src->clip == "ownclip");
        return src->clip;
    }
};

struct MuteFixture : SceneFixture {
    fd::MuteButton* mute = nullptr;
    fd::UiImage* image = nullptr;
    // Two different numbers, so a check can tell which sprite was put on the image.
    static constexpr int kMuted = 11, kNormal = 12;

    MuteFixture() {
        rt.registerScene(0, "garage", [this](fd::Scene& s) {
            fd::Object& o = s.create("mutebutton");
            image = &o.add<fd::UiImage>();
            mute = &o.add<fd::MuteButton>();
            mute->mutedSprite = kMuted;
            mute->normalSprite = kNormal;
        });
    }
    void start() {
        rt.loadScene(0);
        frames(1);
    }
};

}  // namespace

// Each start plays the saved number's track and saves the one after it, with 3 going back to 1.
// With nothing saved, the first start keeps the source's own clip and saves 2, so the second plays
// musa2 and saves 3.
TEST(Music, EachSceneStartPlaysTheNextOfThreeTracks) {
    MusicFixture fx;
    const char* expected[] = {"ownclip", "musa2", "musa3", "musa1", "musa2", "musa3", "musa1"};
    const int savedAfter[] = {2, 3, 1, 2, 3, 1, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fx.start(), expected[i]) << "start " << i;
        EXPECT_EQ(fd::keys::nextMusic.get(*fx.store), savedAfter[i]) << "start " << i;
    }
}

// A number above the range is played as the last track, so 7 gives musa3 and the saved number
// wraps to 1.
TEST(Music, AnOutOfRangeTrackNumberStartsOver) {
    MusicFixture fx;
    fd::keys::nextMusic.set(*fx.store, 7);
    EXPECT_EQ(fx.start(), "musa3");
    EXPECT_EQ(fd::keys::nextMusic.get(*fx.store), 1);
}

TEST(Mute, StartFollowsTheSavedSetting) {
    {
        MuteFixture fx;
        // A volume that is neither on nor off, so the 1.0 below can only come from the button's
        // start.
        fd::setMasterVolume(0.3f);
        fx.start();
        EXPECT_FLOAT_EQ(fd::masterVolume(), 1.0f);
        EXPECT_EQ(fx.mute->mutedNow, 0);
    }
    {
        MuteFixture fx;
        fd::keys::muted.set(*fx.store, 1);
        fx.start();
        EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);
        EXPECT_EQ(fx.mute->mutedNow, 1);
        // The image carries kNormal while muted and kMuted once the sound is back on.
        EXPECT_EQ(fx.image->sprite, MuteFixture::kNormal);
    }
    // The master volume is global and outlives the fixture, so it is put back for the tests that
    // follow.
    fd::setMasterVolume(1);
}

TEST(Mute, TheButtonFlipsTheSoundAndSavesIt) {
    MuteFixture fx;
    fx.start();
    // The first flip goes by message name and the second by a direct call, which covers both ways
    // in.
    ASSERT_TRUE(fx.mute->object().sendMessage("changevoice"));
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);
    EXPECT_EQ(fd::keys::muted.get(*fx.store), 1);
    EXPECT_EQ(fx.image->sprite, MuteFixture::kNormal);

    fx.mute->changevoice();
    EXPECT_FLOAT_EQ(fd::masterVolume(), 1.0f);
    EXPECT_EQ(fd::keys::muted.get(*fx.store), 0);
    // An unsaved setting also starts unmuted, so this check shows that the 0 was really written.
    EXPECT_TRUE(fd::keys::muted.present(*fx.store));
    EXPECT_EQ(fx.image->sprite, MuteFixture::kMuted);

    // The next scene start keeps the choice.
    fx.mute->changevoice();
    fx.start();
    EXPECT_EQ(fx.mute->mutedNow, 1);
    EXPECT_FLOAT_EQ(fd::masterVolume(), 0.0f);
    fd::setMasterVolume(1);
}
