// Audio sources on the silent output: playing state, one-shots over loops,
// pitch, master volume and what happens when the object goes away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"

namespace fd {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        initAudio(false);
        setMasterVolume(1);
        rt.registerScene(0, "t", [this](Scene& s) {
            sound1 = &s.create("sound1");
            src = &sound1->add<AudioSource>("suttaa");
        });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
    }
    void TearDown() override { setMasterVolume(1); }
    // Runs frames for `seconds` of frame time.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) rt.frame(1 / 60.f);
    }
    float length(const char* clip) { return findAudioClip(clip)->length(); }

    std::unique_ptr<Store> store = Store::memory();
    Runtime rt{*store, 1};
    Object* sound1 = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsAfterItsLength) {
    src->clip = "cash";
    src->play();
    EXPECT_TRUE(src->isPlaying());
    run(length("cash") * 0.8f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(src->time(), 0);
    run(length("cash") * 0.3f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    src->loop = true;
    src->play();
    run(length("suttaa") * 3.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GE(src->time(), 0);
    EXPECT_LT(src->time(), length("suttaa"));
    // Turning the loop off lets it run out at the end of the clip.
    src->loop = false;
    run(length("suttaa") * 1.1f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheLoopAndEndOnTheirOwn) {
    src->loop = true;
    src->play();
    src->playOneShot("buttonpush");
    src->playOneShot("cash", 0.5f);
    EXPECT_EQ(src->oneShotsPlaying(), 2);
    run(length("buttonpush") + 0.05f);
    EXPECT_EQ(src->oneShotsPlaying(), 1);
    run(length("cash"));
    EXPECT_EQ(src->oneShotsPlaying(), 0);
    EXPECT_TRUE(src->isPlaying());  // the loop goes on
    // A one-shot alone counts as playing: the horn waits for it.
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    src->playOneShot("carhorn");
    EXPECT_TRUE(src->isPlaying());
    run(length("carhorn") + 0.05f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    src->loop = true;
    src->play();
    src->playOneShot("explosion");
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotsPlaying(), 0);
    // Play restarts from the beginning.
    src->play();
    run(0.5f);
    src->play();
    EXPECT_EQ(src->time(), 0);
}

TEST_F(AudioSourceTest, PitchScalesHowLongASoundLasts) {
    struct Case {
        float pitch, fractionOfLength;
        bool playing;
    };
    const Case cases[] = {{2, 0.45f, true}, {2, 0.55f, false}, {0.5f, 1.9f, true}, {0.5f, 2.1f, false}};
    for (const Case& c : cases) {
        src->stop();
        src->clip = "explosion";
        src->loop = false;
        src->pitch = c.pitch;
        src->play();
        run(length("explosion") * c.fractionOfLength);
        EXPECT_EQ(src->isPlaying(), c.playing) << "pitch " << c.pitch << " after " << c.fractionOfLength;
    }
}

TEST_F(AudioSourceTest, PitchChangesGlideInsteadOfJumping) {
    src->loop = true;
    src->play();
    run(0.1f);
    // How far one frame moves the clip (the loop may wrap on the way).
    auto frameStep = [&] {
        const float before = src->time();
        rt.frame(1 / 60.f);
        float d = src->time() - before;
        return d < 0 ? d + length("suttaa") : d;
    };
    src->pitch = 3;
    const float first = frameStep();
    // Less than the full new rate on the first frame, but on its way up.
    EXPECT_GT(first, 1.2f / 60);
    EXPECT_LT(first, 2.9f / 60);
    run(0.3f);
    EXPECT_NEAR(frameStep(), 3.0f / 60, 1e-3f);
}

TEST_F(AudioSourceTest, SoundsRunOnWhileTheGameIsPaused) {
    rt.time().timeScale = 0;
    src->clip = "buttonpush";
    src->play();
    run(length("buttonpush") + 0.05f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipsPlayNothing) {
    src->clip = "no-such-clip";
    src->play();
    EXPECT_FALSE(src->isPlaying());
    src->playOneShot("");
    EXPECT_FALSE(src->isPlaying());
    run(0.1f);
}

TEST_F(AudioSourceTest, HidingOrRemovingTheObjectStopsItsSound) {
    src->loop = true;
    src->play();
    sound1->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    sound1->setActive(true);
    src->play();
    rt.scene()->remove(sound1);
    rt.frame(1 / 60.f);  // removed at the end of the frame; the source is gone
    EXPECT_EQ(rt.scene()->find("sound1"), nullptr);
}

TEST_F(AudioSourceTest, PlayOnStartBeginsWithTheFirstFrame) {
    Object& music = rt.scene()->create("musat");
    auto& m = music.add<AudioSource>("musa2", true);
    m.playOnStart = true;
    EXPECT_FALSE(m.isPlaying());
    rt.frame(1 / 60.f);
    EXPECT_TRUE(m.isPlaying());
}

TEST(AudioMaster, VolumeIsClampedAndKept) {
    struct Case {
        float set, read;
    };
    const Case cases[] = {{0.1f, 0.1f}, {0, 0}, {1, 1}, {1.5f, 1}, {-2, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        setMasterVolume(c.set);
        EXPECT_EQ(masterVolume(), c.read) << c.set;
    }
    setMasterVolume(1);
}

// A runtime without presentation plays silent clips: the sources go through
// the same states at the same frames as with the made clips.
TEST(AudioPresentation, SourcesKeepTheirStateWithoutPresentation) {
    initAudio(false);
    auto timeline = [](bool presenting) {
        auto store = Store::memory();
        Runtime rt(*store, 1);
        rt.setPresentation(presenting);
        AudioSource* s = nullptr;
        rt.registerScene(0, "t", [&](Scene& sc) { s = &sc.create("sound1").add<AudioSource>("startsound"); });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
        s->pitch = 1.3f;
        s->play();
        s->playOneShot("cash", 0.5f);
        std::vector<std::pair<float, int>> seen;
        for (int i = 0; i < 150; ++i) {
            if (i == 40) s->playOneShot("buttonpush");
            rt.frame(1 / 60.f);
            seen.emplace_back(s->time(), s->oneShotsPlaying());
        }
        return seen;
    };
    EXPECT_EQ(timeline(true), timeline(false));
}

// Whatever output the app chooses, the sources keep the same state, and a
// change of output leaves no voice behind to be stopped on the wrong one.
TEST(AudioOutput, SourceStateDoesNotDependOnTheOutput) {
    auto timeline = [](bool device) {
        initAudio(device);
        auto store = Store::memory();
        Runtime rt(*store, 1);
        AudioSource* s = nullptr;
        rt.registerScene(0, "t", [&](Scene& sc) { s = &sc.create("sound1").add<AudioSource>("buttonpush"); });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
        s->play();
        s->playOneShot("record");
        std::vector<bool> seen;
        for (int i = 0; i < 200; ++i) {
            rt.frame(1 / 60.f);
            seen.push_back(s->isPlaying());
        }
        return seen;
    };
    const std::vector<bool> silent = timeline(false);
    const std::vector<bool> device = timeline(true);
    shutdownAudio();
    EXPECT_FALSE(audioDeviceOpen());
    EXPECT_EQ(silent, device);
    EXPECT_TRUE(silent.front());
    EXPECT_FALSE(silent.back());
}

}  // namespace
}  // namespace fd
