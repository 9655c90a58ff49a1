// Kept world transforms: whatever moves, a world pose read afterwards is the
// pose a never-read copy of the same hierarchy gives, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "scene_fixture.hpp"

namespace {

// grandparent > parent > child > leaf, each turned, moved and scaled a
// little, plus a spare root to reparent onto.
struct Chain {
    // Plain pointers into the scene, which owns the objects; a Chain is good only as long as its
    // scene is.
    fd::Object *grand, *parent, *child, *leaf, *spare;
};

Chain buildChain(fd::Scene& s) {
    Chain c{};
    c.grand = &s.create("grand");
    c.parent = &s.create("parent", c.grand);
    c.child = &s.create("child", c.parent);
    c.leaf = &s.create("leaf", c.child);
    c.spare = &s.create("spare");
    fd::Object* all[] = {c.grand, c.parent, c.child, c.leaf, c.spare};
    for (int i = 0; i < 5; ++i) {
        // Runs from 1 to 5, so no two objects share a pose. The child, with f = 3, gets position
        // (0.9, 1.9, 0.9), angles (22.5, 93, -39) and scale (1.3, 1.3, 0.9). The uneven scales
        // make a mistake in the order of scaling and turning visible.
        const float f = static_cast<float>(i + 1);
        all[i]->setLocalPosition({0.3f * f, -1.1f + f, 2.7f / f});
        all[i]->setLocalEuler({7.5f * f, 31 * f, -13 * f});
        all[i]->setLocalScale({1 + 0.1f * f, 1.3f, 0.9f});
    }
    return c;
}

// Reads the world pose of every object in the chain (fills what is kept).
void readAll(const Chain& c) {
    for (fd::Object* o : {c.grand, c.parent, c.child, c.leaf, c.spare}) {
        (void)o->position();
        (void)o->rotation();
        (void)o->lossyScale();
        (void)o->euler();
    }
}

// A fresh copy of o's line of parents from its local transforms, read once.
struct Reference {
    fd::Vec3 position, scale, euler, point;
    fd::Quat rotation;
};

Reference freshCopy(fd::Scene& s, const fd::Object& o) {
    std::vector<const fd::Object*> line;
    // Each parent goes in at the front, so the root comes first and every copy can be created
    // below the one before it.
    for (const fd::Object* p = &o; p; p = p->parent()) line.insert(line.begin(), p);
    // Null for the first copy, which makes it a root. The copies stay in the scene beside the
    // chain and don't touch it.
    fd::Object* copy = nullptr;
    for (const fd::Object* p : line) {
        fd::Object& n = s.create("copy", copy);
        n.setLocalPosition(p->localPosition());
        n.setLocalRotation(p->localRotation());
        n.setLocalScale(p->localScale());
        copy = &n;
    }
    // The first world read of the copies, made after all local values are set, so it can't rest on
    // a pose kept from earlier.
    return {copy->position(), copy->lossyScale(), copy->euler(), copy->transformPoint({0.5f, -2, 3}),
            copy->rotation()};
}

void expectSame(const fd::Object& o, const Reference& r, const std::string& what) {
    SCOPED_TRACE(what + ": " + o.name());
    // Compared without a tolerance. This holds only while a kept pose comes from the same
    // arithmetic, in the same order, as a newly worked out one; a change to either path that
    // merely rounds differently fails here.
    EXPECT_EQ(o.position(), r.position);
    EXPECT_EQ(o.lossyScale(), r.scale);
    EXPECT_EQ(o.euler(), r.euler);
    EXPECT_EQ(o.transformPoint({0.5f, -2, 3}), r.point);
    const fd::Quat q = o.rotation();
    // Compared part by part, so a quaternion with all signs turned counts as different although it
    // stands for the same rotation.
    EXPECT_TRUE(q.x == r.rotation.x && q.y == r.rotation.y && q.z == r.rotation.z && q.w == r.rotation.w);
}

struct Change {
    const char* name;
    std::function<void(const Chain&)> apply;
};

}  // namespace

TEST(WorldTransform, KeptPoseIsFreshAfterAnyChangeAboveIt) {
    const Change changes[] = {
        {"parent moved", [](const Chain& c) { c.parent->setPosition({4, 5, -6}); }},
        {"parent moved locally", [](const Chain& c) { c.parent->setLocalPosition({-1, 0, 2}); }},
        {"parent turned", [](const Chain& c) { c.parent->setRotation(fd::Quat::euler({10, 20, 30})); }},
        {"parent turned locally", [](const Chain& c) { c.parent->setLocalEuler({0, -45, 5}); }},
        {"grandparent scaled", [](const Chain& c) { c.grand->setLocalScale({3, 0.5f, 2}); }},
        {"grandparent translated", [](const Chain& c) { c.grand->translate({0, 1, 0}); }},
        {"child moved", [](const Chain& c) { c.child->setPosition({1, 1, 1}); }},
        {"child reparented keeping its place", [](const Chain& c) { c.child->setParent(c.spare); }},
        {"child reparented by its local pose", [](const Chain& c) { c.child->setParent(c.spare, false); }},
        {"child made a root", [](const Chain& c) { c.child->setParent(nullptr, false); }},
        {"child reparented, then its new parent moved",
         [](const Chain& c) {
             c.child->setParent(c.spare);
             // Fills the kept poses below the new parent, so that the turn of the spare must reach
             // the child through a link that didn't exist at the first read.
             readAll(c);
             c.spare->setLocalEuler({90, 0, 0});
         }},
        {"parent hidden, moved and shown",
         [](const Chain& c) {
             c.parent->setActive(false);
             c.grand->setLocalPosition({9, 9, 9});
             // Read while the branch is hidden: inactive objects answer with a pose too, and the
             // scaling that follows, made before the parent is shown, must still reach it.
             readAll(c);
             c.parent->setLocalScale({2, 2, 2});
             c.parent->setActive(true);
         }},
        {"two changes between reads",
         [](const Chain& c) {
             // Nothing is read between the two changes. The leaf's pose is already out of date
             // when its own position changes, and the next read must show both.
             c.grand->setLocalEuler({0, 180, 0});
             c.leaf->setLocalPosition({0, 0, 1});
         }},
    };
    for (const Change& ch : changes) {
        fdtest::SceneFixture fx;
        fd::Scene& s = fx.load([](fd::Scene&) {});
        Chain c = buildChain(s);
        // Without this read there would be no kept pose to go stale, and the comparison would
        // prove nothing.
        readAll(c);
        ch.apply(c);
        for (fd::Object* o : {c.grand, c.parent, c.child, c.leaf}) expectSame(*o, freshCopy(s, *o), ch.name);
    }
}

TEST(WorldTransform, SetWorldPoseIsKeptExactlyWhereItCanBe) {
    // Setting a world pose and reading it back, with parents kept or not.
    fdtest::SceneFixture fx;
    fd::Scene& s = fx.load([](fd::Scene&) {});
    Chain c = buildChain(s);
    // The first round sets the pose before any world pose has been read by the test, the second
    // with the whole chain read.
    for (bool read : {false, true}) {
        if (read) readAll(c);
        c.leaf->setPosition({1, 2, 3});
        // A world position is turned into a local one and back, which costs some rounding, hence
        // the tolerance. The comparison with the copy stays exact, since both start from the same
        // local values.
        EXPECT_NEAR(c.leaf->position().x, 1, 1e-4);
        EXPECT_NEAR(c.leaf->position().y, 2, 1e-4);
        EXPECT_NEAR(c.leaf->position().z, 3, 1e-4);
        c.leaf->setRotation(fd::Quat::euler({0, 30, 0}));
        EXPECT_NEAR(c.leaf->euler().y, 30, 1e-3);
        expectSame(*c.leaf, freshCopy(s, *c.leaf), read ? "after reads" : "before reads");
    }
}

TEST(WorldTransform, NonFiniteValuesNeverReachATransform) {
    fdtest::SceneFixture fx;
    fd::Scene& s = fx.load([](fd::Scene&) {});
    Chain c = buildChain(s);
    readAll(c);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Each of these six calls has one bad part among good ones, and must not let it into the
    // transform.
    c.leaf->setLocalPosition({nan, 0, 0});
    c.leaf->setPosition({0, inf, 0});
    c.leaf->setLocalRotation({nan, 0, 0, 1});
    c.leaf->setRotation({0, 0, inf, 1});
    c.leaf->setLocalScale({1, nan, 1});
    c.leaf->setLocalEuler({0, inf, 0});
    // A parent scaled to almost nothing: the local position a world
    // position asks for does not fit in a float.
    c.child->setLocalScale({1e-30f, 1e-30f, 1e-30f});
    // All inputs are finite, but 1e30 / 1e-30 is 1e60, far above the largest float of about
    // 3.4e38. The check must therefore look at the local result and not just at the argument.
    c.leaf->setPosition({1e30f, 1e30f, 1e30f});
    for (fd::Object* o : {c.child, c.leaf}) {
        EXPECT_TRUE(o->position().finite()) << o->name();
        EXPECT_TRUE(o->rotation().finite()) << o->name();
        EXPECT_TRUE(o->lossyScale().finite()) << o->name();
        EXPECT_TRUE(o->localPosition().finite()) << o->name();
        EXPECT_TRUE(o->localScale().finite()) << o->name();
    }
    // A refused call must not leave the kept world pose apart from the local values: the copy,
    // built from those values alone, still has to match.
    expectSame(*c.leaf, freshCopy(s, *c.leaf), "after refused values");
}
