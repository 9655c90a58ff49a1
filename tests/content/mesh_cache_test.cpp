// The meshes of the tracks, the mopeds and the rider come from the runtime's
// asset cache: a build from the cache draws exactly what a fresh build draws,
// whatever was built before it; without presentation a track builds none;
// a reload of the race shares its meshes; and
// a moped part's key covers the whole style, so a changed style never gets
// the old part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/game_content.hpp"
#include "content/mopeds/moped_parts.hpp"
#include "content/mopeds/moped_style.hpp"
#include "content/rider.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace {

using fd::Mesh;
using fd::Object;
using Drawn = std::vector<std::pair<std::string, std::shared_ptr<const Mesh>>>;

// Every renderer below `o`, by its path of names, in hierarchy order.
void collect(const Object& o, const std::string& path, Drawn& out) {
    // Siblings that share a name get the same path, so the tests below match two builds by
    // position in the list and use the path mainly to say which object differs.
    const std::string here = path + "/" + o.name();
    // A renderer whose mesh is null is listed too, which keeps positions aligned; callers test the
    // pointer before they read it.
    if (auto* r = o.get<fd::MeshRenderer>()) out.emplace_back(here, r->mesh);
    for (const Object* c : o.children()) collect(*c, here, out);
}

// The list holds shared pointers, so the meshes outlive the objects they were read from.
Drawn drawn(const Object& root) {
    Drawn out;
    collect(root, "", out);
    return out;
}

// Exact equality without a tolerance: the same builder with the same input must give the same
// floats. The sizes are compared first, so both loops can index b with a's range.
bool sameMesh(const Mesh& a, const Mesh& b) {
    if (a.vertices.size() != b.vertices.size() || a.submeshes.size() != b.submeshes.size()) return false;
    for (size_t i = 0; i < a.submeshes.size(); ++i)
        if (a.submeshes[i].first != b.submeshes[i].first || a.submeshes[i].count != b.submeshes[i].count) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const fd::MeshVertex &u = a.vertices[i], &v = b.vertices[i];
        if (u.position != v.position || u.normal != v.normal || u.uv.x != v.uv.x || u.uv.y != v.uv.y) return false;
    }
    return true;
}

// Each Content has its own fixture and so its own runtime and asset cache. What one Content has
// built can't help or disturb another.
struct Content {
    fdtest::SceneFixture fx;
    fd::Scene* scene = nullptr;
    explicit Content(bool presenting = true) {
        // The mode is set before the content is registered and the scene is loaded, so both steps
        // already run under it.
        fx.rt.setPresentation(presenting);
        fd::registerGameContent(fx.rt);
        scene = &fx.load([](fd::Scene&) {}, 20);
    }
    // Builds the template, reads what it draws and takes it away again, so
    // that every build finds the scene as empty as a fresh one.
    Drawn build(const std::string& name) {
        Object* o = scene->instantiate(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        // Read before the removal below, while the hierarchy still stands.
        Drawn out = drawn(*o);
        scene->remove(o);
        // The removal is flushed at once, since the count on the next line must be zero before
        // another template is built.
        scene->flushRemovals();
        EXPECT_EQ(scene->objectCount(), 0u) << name;
        return out;
    }
};

const std::vector<std::string> kTracks = {"rata1maalais",  "rata1maalais2",    "rata2aavikko", "rata3stadium1",
                                          "rata4citykuja", "rata5lentokentta", "highway"};

// The order is fixed: the first test uses an index into this list as the index into its recorded
// builds.
std::vector<std::string> templates() {
    std::vector<std::string> names = kTracks;
    names.push_back(fd::kRiderRagdollTemplate);
    for (int n = 1; n <= fd::mopedStyleCount(); ++n) names.push_back("mopo" + std::to_string(n));
    return names;
}

TEST(CachedMeshes, EveryTemplateFromTheCacheDrawsWhatAFreshBuildDraws) {
    const std::vector<std::string> names = templates();
    Content warm;
    // These lists keep every mesh of the first pass alive. An equal pointer in the second pass
    // therefore means the very same mesh, not a new one at a reused address.
    std::vector<Drawn> first;
    for (const std::string& n : names) first.push_back(warm.build(n));
    // Built again the other way round, every mesh from the cache.
    const size_t builds = warm.fx.rt.assets().builds();
    // Counts down with an unsigned index: the test compares before it decrements, so the body runs
    // from size - 1 to 0 and the loop ends before a wrapped value is used.
    for (size_t i = names.size(); i-- > 0;) {
        const Drawn again = warm.build(names[i]);
        ASSERT_EQ(again.size(), first[i].size()) << names[i];
        for (size_t k = 0; k < again.size(); ++k) EXPECT_EQ(again[k].second, first[i][k].second) << again[k].first;
    }
    EXPECT_EQ(warm.fx.rt.assets().builds(), builds) << "nothing built twice";

    // Each template now gets an empty runtime of its own. Pointers can't match across runtimes, so
    // the meshes are compared by their contents.
    for (size_t i = 0; i < names.size(); ++i) {
        Content fresh;
        const Drawn alone = fresh.build(names[i]);
        ASSERT_EQ(alone.size(), first[i].size()) << names[i];
        for (size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(alone[k].first, first[i][k].first);
            ASSERT_TRUE(alone[k].second && first[i][k].second) << alone[k].first;
            EXPECT_TRUE(sameMesh(*alone[k].second, *first[i][k].second)) << names[i] << " " << alone[k].first;
        }
    }
}

// A run without presentation builds no scenery: every track and the highway
// draw empty meshes only. (A track's opponent is a moped, whose bodywork the
// cache still builds: at most what a moped alone builds.)
TEST(CachedMeshes, ATrackWithoutPresentationBuildsNoScenery) {
    Content alone(false);
    // The build count is a running total, so a template's share is the difference between the
    // counts after and before it.
    const size_t before = alone.fx.rt.assets().builds();
    alone.build("mopo1");
    const size_t mopedBuilds = alone.fx.rt.assets().builds() - before;
    for (const std::string& name : kTracks) {
        // A new runtime for each track: in a shared one the opponent's parts could come from the
        // cache after the first track, and the later counts would prove less.
        Content headless(false);
        const size_t builds = headless.fx.rt.assets().builds();
        const Drawn d = headless.build(name);
        EXPECT_FALSE(d.empty()) << name;
        for (const auto& [path, mesh] : d) {
            // Both slashes matter: everything below the opponent is skipped, while a renderer on
            // the object named enemy itself, whose path ends there, is still checked.
            if (path.find("/enemy/") != std::string::npos) continue;
            ASSERT_TRUE(mesh) << path;
            EXPECT_TRUE(mesh->vertices.empty()) << path;
        }
        EXPECT_LE(headless.fx.rt.assets().builds() - builds, mopedBuilds) << name;
    }
}

TEST(CachedMeshes, ARaceReloadSharesTheTrackAndTwoOtherLoadsLetItGo) {
    fdtest::SceneFixture fx;
    fd::registerGameContent(fx.rt);
    fx.rt.registerScene(20, "empty", [](fd::Scene&) {});
    fx.store->setInt("mopoinuse", 4);
    fx.store->setInt("maa", 3);  // the stadium, every time
    // Used for the first load, the reload and the rebuild. A missing track gives an empty list,
    // which the callers' size checks turn into a failure.
    auto race = [&] {
        fx.rt.loadScene(1);
        fx.frames(1);
        Object* track = fx.rt.scene()->find("track");
        EXPECT_NE(track, nullptr);
        return track ? drawn(*track) : Drawn{};
    };
    // Weak pointers, so the test itself doesn't keep the meshes alive. The list returned by race()
    // is gone after the loop, and from then on only the runtime can hold them.
    std::vector<std::weak_ptr<const Mesh>> first;
    for (const auto& [path, mesh] : race()) first.push_back(mesh);
    ASSERT_FALSE(first.empty());
    Mesh stands;
    {
        // The block ends the life of these shared pointers before the scene changes below; held
        // any longer, they would stop the meshes from expiring.
        const Drawn reload = race();
        ASSERT_EQ(reload.size(), first.size());
        for (size_t k = 0; k < reload.size(); ++k) EXPECT_EQ(reload[k].second, first[k].lock()) << reload[k].first;
        // The stands are copied by value, as the original must be gone before the rebuilt one is
        // compared with it.
        for (const auto& [path, mesh] : reload)
            if (path.ends_with("/stands")) stands = *mesh;
    }
    ASSERT_GT(stands.triangleCount(), 0u);

    fx.rt.loadScene(20);
    fx.rt.loadScene(20);
    for (size_t k = 0; k < first.size(); ++k) EXPECT_TRUE(first[k].expired()) << "mesh " << k;
    for (const auto& [path, mesh] : race())
        if (path.ends_with("/stands")) {
            EXPECT_TRUE(sameMesh(*mesh, stands)) << "rebuilt the same";
        }
}

TEST(CachedMeshes, AMopedPartKeyCoversEveryFieldOfTheStyle) {
    const fd::MopedStyle base = *fd::mopedStyle(7);
    // Each entry changes one field of a fresh copy of the base. Kind and pipe switch to whichever
    // value the base doesn't have. A field added to the style needs its own entry here, because
    // the loop can't notice a missing one.
    const std::vector<std::pair<const char*, std::function<void(fd::MopedStyle&)>>> changes = {
        {"mopo", [](fd::MopedStyle& s) { s.mopo += 1; }},
        {"kind", [](fd::MopedStyle& s) { s.kind = s.kind == fd::MopedKind::Sport ? fd::MopedKind::Naked : fd::MopedKind::Sport; }},
        {"wheelbase", [](fd::MopedStyle& s) { s.wheelbase += 0.01f; }},
        {"radius", [](fd::MopedStyle& s) { s.radius += 0.01f; }},
        {"tyre", [](fd::MopedStyle& s) { s.tyre += 0.01f; }},
        {"body", [](fd::MopedStyle& s) { s.body.r += 0.1f; }},
        {"accent", [](fd::MopedStyle& s) { s.accent.g += 0.1f; }},
        {"chassis", [](fd::MopedStyle& s) { s.chassis.b += 0.1f; }},
        {"rim", [](fd::MopedStyle& s) { s.rim.a -= 0.1f; }},
        {"seat", [](fd::MopedStyle& s) { s.seat.r += 0.1f; }},
        {"pipe", [](fd::MopedStyle& s) { s.pipe = s.pipe == fd::PipeKind::Low ? fd::PipeKind::High : fd::PipeKind::Low; }},
        {"gears", [](fd::MopedStyle& s) { s.gears += 1; }},
        {"wheelieBase", [](fd::MopedStyle& s) { s.wheelieBase += 1; }},
        {"maxWheelie", [](fd::MopedStyle& s) { s.maxWheelie += 1; }},
        {"mass", [](fd::MopedStyle& s) { s.mass += 1; }},
    };
    const std::string key = fd::moped::partKey("tyre", base).bytes();
    for (const auto& [field, change] : changes) {
        fd::MopedStyle s = base;
        change(s);
        EXPECT_NE(fd::moped::partKey("tyre", s).bytes(), key) << field;
    }
    // The part's name belongs to the key as well, or a rim could be handed out as a tyre of the
    // same style.
    EXPECT_NE(fd::moped::partKey("rim", base).bytes(), key);
}

TEST(CachedMeshes, AChangedStyleGetsItsOwnPart) {
    Content c;
    const fd::MopedStyle base = *fd::mopedStyle(3);
    fd::MopedStyle bigger = base;
    bigger.radius += 0.05f;
    auto part = [&](const fd::MopedStyle& st, int stage) {
        // The stage goes both into the key and into the builder; if the key lacked it, stage 2
        // would get the tyre of stage 1.
        return fd::moped::cachedPart(*c.scene, "tyre", st, static_cast<float>(stage),
                                     [&] { return fd::moped::tyre(st, stage); });
    };
    const auto a = part(base, 1), b = part(bigger, 1), a2 = part(base, 2);
    EXPECT_EQ(part(base, 1), a);
    EXPECT_NE(a, b);
    EXPECT_NE(a, a2);
    // Compared with tyres built directly, past the cache, to show that each key leads to its own
    // shape and not just to a different pointer.
    EXPECT_TRUE(sameMesh(*b, fd::moped::tyre(bigger, 1)));
    EXPECT_TRUE(sameMesh(*a2, fd::moped::tyre(base, 2)));
}

}  // namespace
