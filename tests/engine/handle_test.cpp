// A handle to another object's component reads nullptr once that component
// is gone, however it went.
#include <gtest/gtest.h>

#include <functional>

#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "scene_fixture.hpp"

namespace {

struct HandleProbe : fd::Component {
    int value = 7;
};

}  // namespace

TEST(Handle, ReadsNullOnceTheComponentIsGone) {
    struct Case {
        const char* how;
        std::function<void(fd::Scene&, fd::Object&, HandleProbe&)> end;
    } cases[] = {
        {"object removed", [](fd::Scene& s, fd::Object& o, HandleProbe&) { s.remove(&o); }},
        {"parent removed", [](fd::Scene& s, fd::Object& o, HandleProbe&) { s.remove(o.parent()); }},
        {"component removed", [](fd::Scene& s, fd::Object&, HandleProbe& p) { s.removeComponent(&p); }},
    };
    for (const auto& c : cases) {
        fdtest::SceneFixture t;
        fd::Scene& s = t.load([](fd::Scene& s) {
            fd::Object& parent = s.create("parent");
            s.create("probe", &parent).add<HandleProbe>();
        });
        fd::Object& o = *s.find("probe");
        HandleProbe& p = *o.get<HandleProbe>();
        fd::Handle<HandleProbe> h(&p);
        t.frames(1);
        ASSERT_EQ(h.get(), &p) << c.how;
        EXPECT_EQ(h->value, 7);
        c.end(s, o, p);
        t.frames(1);  // removals happen at the end of the step
        EXPECT_EQ(h.get(), nullptr) << c.how;
        EXPECT_FALSE(h) << c.how;
    }
    // A scene load takes every component of the old scene with it.
    fdtest::SceneFixture t;
    t.load([](fd::Scene& s) { s.create("probe").add<HandleProbe>(); });
    fd::Handle<HandleProbe> h(t.rt.scene()->find("probe")->get<HandleProbe>());
    t.load([](fd::Scene& s) { s.create("other"); }, 1);
    t.frames(1);
    EXPECT_EQ(h.get(), nullptr) << "scene unloaded";
    fd::Handle<HandleProbe> none;
    EXPECT_EQ(none.get(), nullptr);
}
