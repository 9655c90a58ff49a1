// The tail light: touching the ground pays once and the light drops away.
#include <gtest/gtest.h>

#include "platform/physics2d.hpp"
#include "platform/ui.hpp"
#include "ride/stunt_rewards.hpp"
#include "ride/tail_light.hpp"
#include "state/save_keys.hpp"
#include "tests/ride/bike_fixture.hpp"

namespace {

// The moped assembly's side of the reward: the coins it is to show.
struct RewardRecorder : fd::Component, fd::StuntRewards {
    // No reward is negative, so a value still at -1 shows that setRewardCoins was not called.
    float coins = -1;
    void setRewardCoins(float c) override { coins = c; }
};

// The store is declared before the runtime because the runtime is built on it, and members are
// destroyed in reverse order.
struct TailScene {
    std::unique_ptr<fd::Store> store = fd::Store::memory();
    fd::Runtime rt{*store, 1};
    fd::TailLight* tail = nullptr;
    fd::Object* tailObj = nullptr;
    RewardRecorder* rewards = nullptr;

    void start(int maa) {
        // World code and coins go into the store before the scene loads, so they are already there
        // when its components start.
        fd::keys::worldCode.set(*store, maa);
        fd::keys::coins.set(*store, 1000);
        rt.registerScene(1, "ride", [this](fd::Scene& s) {
            fd::Object& ground = s.create("ground");
            ground.setTag("maa");
            ground.setPosition({0, -0.5f, 0});
            ground.add<fd::RigidBody2D>(fd::Body2DType::Static);
            ground.add<fd::BoxCollider2D>(fd::Vec2{100, 1});
            s.create("sound3").add<fdtest::MessageLog>();
            fd::Object& spawn = s.create("bikespawn");
            spawn.add<fdtest::MessageLog>();
            rewards = &spawn.add<RewardRecorder>();
            s.create("coins").add<fd::UiText>("");
            s.create("Bottom");
            s.create("Bottom2");
            fd::Object& t = s.create("taillight");
            t.setPosition({0, 1, 0});
            t.add<fd::RigidBody2D>(fd::Body2DType::Dynamic);
            t.add<fd::BoxCollider2D>(fd::Vec2{0.2f, 0.1f}, true);
            tail = &t.add<fd::TailLight>();
            tailObj = &t;
        });
        rt.loadScene(1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }
};

TEST(TailLight, GroundTouchPaysOnceAndTheLightGoes) {
    TailScene s;
    s.start(1);
    // Gives the fall up to 100 frames of 0.02 s, which is 2 s, and stops on the frame of the touch
    // so that the later step counts start from there.
    for (int i = 0; i < 100 && s.tail->touched == 0; ++i) s.steps(1);
    ASSERT_EQ(s.tail->touched, 1);
    // 1000 coins from the start plus a reward of 200.
    EXPECT_EQ(fd::keys::coins.get(*s.store), 1200);
    EXPECT_EQ(s.rewards->coins, 200) << "the pop-up is told the reward";
    EXPECT_EQ(s.rt.scene()->find("coins")->get<fd::UiText>()->text, "1 200");
    EXPECT_EQ(fd::keys::tailStunts.get(*s.store), 1);
    EXPECT_EQ(s.rt.scene()->find("sound3")->get<fdtest::MessageLog>()->count("soitatail"), 1);
    EXPECT_EQ(s.rt.scene()->find("bikespawn")->get<fdtest::MessageLog>()->count("spawnstuntcoins5"), 1);
    EXPECT_EQ(s.tailObj->parent(), s.rt.scene()->find("Bottom"));
    EXPECT_FALSE(s.tailObj->get<fd::Collider2D>()->isTrigger());
    // 98 frames after the touch make 1.96 s, with the light still there. The next three bring it
    // to 101 frames, or 2.02 s, by which time it must be gone. The coins are read again at the end
    // because a touch that paid twice would give 1400.
    s.steps(98);
    EXPECT_NE(s.rt.scene()->find("taillight"), nullptr);
    s.steps(3);
    EXPECT_EQ(s.rt.scene()->find("taillight"), nullptr);
    EXPECT_EQ(fd::keys::coins.get(*s.store), 1200);
}

TEST(TailLight, WorldsSevenToNineUseTheSecondBottom) {
    // Only the two ends of the range are run.
    for (int maa : {7, 9}) {
        TailScene s;
        s.start(maa);
        for (int i = 0; i < 100 && s.tail->touched == 0; ++i) s.steps(1);
        ASSERT_EQ(s.tail->touched, 1);
        EXPECT_EQ(s.tailObj->parent(), s.rt.scene()->find("Bottom2"));
    }
}

}  // namespace
