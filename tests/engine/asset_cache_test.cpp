// The runtime's asset cache: equal keys share one thing, any differing input
// builds another, and what two loads in a row did not ask for is let go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset_cache.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::AssetKey;

struct Counted {
    int value = 0;
};

struct AssetCacheTest : ::testing::Test {
    fdtest::SceneFixture fx;
    int builds = 0;
    std::shared_ptr<const Counted> get(const AssetKey& key, int value = 1) {
        return fx.rt.assets().get<Counted>(key, [&] {
            ++builds;
            return Counted{value};
        });
    }
    void load() { fx.load([](fd::Scene&) {}); }
};

TEST_F(AssetCacheTest, EqualKeysShareOneThingBuiltOnce) {
    auto a = get(AssetKey("tyre").add(2).add(0.5f).add(fd::Vec3{1, 2, 3}));
    auto b = get(AssetKey("tyre").add(2).add(0.5f).add(fd::Vec3{1, 2, 3}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(fx.rt.assets().builds(), 1u);
}

TEST_F(AssetCacheTest, EveryDifferingInputMakesItsOwnThing) {
    const AssetKey base = AssetKey("part").add(3).add(0.25f).add(fd::Vec3{1, 2, 3}).add("left");
    const std::vector<AssetKey> others = {
        AssetKey("parts").add(3).add(0.25f).add(fd::Vec3{1, 2, 3}).add("left"),      // recipe
        AssetKey("part").add(4).add(0.25f).add(fd::Vec3{1, 2, 3}).add("left"),       // an int
        AssetKey("part").add(3).add(0.2501f).add(fd::Vec3{1, 2, 3}).add("left"),     // a float
        AssetKey("part").add(3).add(0.25f).add(fd::Vec3{1, 2, 3.001f}).add("left"),  // a vector
        AssetKey("part").add(3).add(0.25f).add(fd::Vec3{1, 2, 3}).add("right"),      // a name
        AssetKey("part").add(3).add(0.25f).add(fd::Vec3{1, 2, 3}),                   // one input fewer
        // Names run into each other only if their lengths are left out.
        AssetKey("par").add("t").add(3).add(0.25f).add(fd::Vec3{1, 2, 3}).add("left"),
    };
    auto first = get(base, 0);
    for (size_t i = 0; i < others.size(); ++i) {
        auto other = get(others[i], static_cast<int>(i) + 1);
        EXPECT_NE(other, first) << "key " << i;
        EXPECT_EQ(other->value, static_cast<int>(i) + 1) << "key " << i;
    }
    EXPECT_EQ(get(base, 99)->value, 0);
}

TEST_F(AssetCacheTest, TheSameKeyForAnotherTypeIsAnotherThing) {
    const AssetKey key("shared name");
    auto counted = get(key, 7);
    auto text = fx.rt.assets().get<std::string>(key, [] { return std::string("text"); });
    EXPECT_EQ(*text, "text");
    EXPECT_EQ(get(key, 8), counted);
    EXPECT_EQ(builds, 1);
}

TEST_F(AssetCacheTest, KeptThroughTheNextLoadAndLetGoAfter) {
    load();
    const Counted* first = get(AssetKey("track")).get();
    load();  // a reload that does not ask for it
    EXPECT_EQ(get(AssetKey("track")).get(), first);
    EXPECT_EQ(builds, 1);
    load();
    load();  // two loads without it
    get(AssetKey("track"));
    EXPECT_EQ(builds, 2);
}

TEST_F(AssetCacheTest, SomethingStillInUseIsHandedBackNotRebuilt) {
    load();
    auto held = get(AssetKey("mesh in a kept object"));
    for (int i = 0; i < 4; ++i) load();
    EXPECT_EQ(get(AssetKey("mesh in a kept object")), held);
    EXPECT_EQ(builds, 1);
}

TEST_F(AssetCacheTest, ManyLoadsOfNewThingsStayBounded) {
    for (int i = 0; i < 200; ++i) {
        load();
        get(AssetKey("only this load").add(i));
    }
    EXPECT_LE(fx.rt.assets().size(), 2u);
}

}  // namespace
