// The records window's texts from the saved records, and one page of the
// challenge list: labels, open marks, what each row's entry is told and
// how far the list slides for the won challenges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/level_page.hpp"
#include "menus/options_button.hpp"
#include "menus/statistics_window.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

std::string line(const Store& st, const std::string& name) {
    for (const StatisticsLine& l : statisticsLines(st))
        if (name == l.textName) return l.text;
    return "<none>";
}

TEST(StatisticsWindow, TextsFollowTheRecordFormats) {
    struct Case {
        const char* key;
        float value;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"myrecord", 123.6f, "wheelie record", "Wheelie record: 124 M."},
        {"myrecord", 0.4f, "wheelie record", "Wheelie record: 0 M."},
        {"reaction", 0.456f, "reaction record", "Reaction record: 0.456 s."},
        {"reaction", 0.25f, "reaction record", "Reaction record: 0.25 s."},
        {"reaction", 6, "reaction record", "Reaction record: 6 s."},
        {"reaction", 1.2346f, "reaction record", "Reaction record: 1.235 s."},
        {"reaction", 0, "reaction record", "Reaction record: 0 s."},
        {"besttime1", 40.125f, "time record3", "Best mile: 40.12 S."},
        {"besttime1", 666, "time record3", "Best  mile: -"},
        {"besttime4", 12.5f, "time record", "Best 1/4 mile: 12.5 S."},
        {"besttime4", 666, "time record", "Best 1/4 mile: -"},
        {"besttime8", 0.75f, "time record2", "Best 1/8 mile: .75 S."},
        {"besttime8", 666, "time record2", "Best 1/8 mile: -"},
    };
    for (const Case& c : cases) {
        auto st = Store::memory();
        st->setFloat(c.key, c.value);
        EXPECT_EQ(line(*st, c.text), c.expected) << c.key << " = " << c.value;
    }
    auto st = Store::memory();
    st->setInt("fastest", 58);
    st->setInt("maxspeed", 96);
    EXPECT_EQ(line(*st, "max wheeliespeed"), "Max wheelie speed: 58 Km/h");
    EXPECT_EQ(line(*st, "speed record"), "Max speed: 96 Km/h");
    EXPECT_EQ(statisticsLines(*st).size(), 7u);
}

struct SeenRow {
    int level;
    bool won, open;
};

// A challenge list window with its 50 rows: child 1 the mark, child 2 the
// number.
struct LevelList : fdtest::SceneFixture {
    Object* list = nullptr;
    OptionsButton* button = nullptr;
    std::vector<SeenRow> seen;

    void build(int entry) {
        load([this, entry](Scene& s) {
            Object& canvas = uiCanvas(s);
            Object& menu = uiObject(s, canvas, "levelmenu", {9990, 0}, {1280, 720});
            uiObject(s, menu, "levelframe", {0, 0}, {10, 10}).hide();
            list = &uiObject(s, menu, "contentlevels", {0, 0}, {600, 5000});
            for (int r = 0; r < kLevelPageRows; ++r) {
                Object& row = uiObject(s, *list, "levelrow", {0, -60.0f * r}, {500, 56});
                uiLabel(s, row, "rowtitle", {0, 0}, {10, 10}, "");
                uiObject(s, row, "rowmark", {0, 0}, {10, 10}).add<UiImage>();
                uiLabel(s, row, "rownumber", {0, 0}, {10, 10}, "");
            }
            button = &s.create("pagebutton").add<OptionsButton>(entry);
            button->tyhja = 77;
            button->levelEntry = [this](Object&, const LevelRow& r) { seen.push_back({r.level, r.won, r.open}); };
        });
        uiSetWindowSize(*rt.scene(), 1280, 720);
        frames(1);
    }
    Object& row(int r) { return *list->child(static_cast<size_t>(r)); }
};

TEST(LevelPage, EachPageEntryStartsAtItsFirstChallenge) {
    const int entries[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 20000000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(OptionsButton::levelPageFirst(entries[i]), 1 + 50 * i) << entries[i];
    for (int other : {1, 11, 5, 30000000, 200}) EXPECT_EQ(OptionsButton::levelPageFirst(other), 0) << other;
}

TEST(LevelPage, WonAndOpenRowsAreMarkedAndTheListSlidesPerWin) {
    LevelList fx;
    fx.store->setInt("maaunlocked51", 1);
    fx.store->setInt("maaunlocked54", 1);
    fx.store->setInt("maaunlockedd54", 1);  // won counts before open
    fx.store->setInt("maaunlockedd52", 1);
    fx.build(100);
    fx.button->showopti();
    EXPECT_EQ(fx.rt.scene()->find("levelmenu")->localPosition().x, 0);
    EXPECT_TRUE(fx.rt.scene()->find("levelmenu")->child(0)->activeSelf());
    // Two won challenges: twice a 28th of the 720-pixel screen.
    EXPECT_FLOAT_EQ(fx.list->localPosition().y, -2.0f * (720 / 28));
    ASSERT_EQ(fx.seen.size(), 50u);
    EXPECT_EQ(fx.seen[0].level, 51);
    EXPECT_TRUE(fx.seen[0].won);
    EXPECT_TRUE(fx.seen[1].open);
    EXPECT_FALSE(fx.seen[1].won);
    EXPECT_TRUE(fx.seen[3].won);
    EXPECT_FALSE(fx.seen[3].open);
    EXPECT_FALSE(fx.seen[2].open || fx.seen[2].won);
    EXPECT_EQ(fx.seen[49].level, 100);
    for (int r : {0, 9, 49}) EXPECT_EQ(fx.row(r).child(2)->get<UiText>()->text, std::to_string(r + 1));
    EXPECT_EQ(fx.row(1).child(1)->get<UiImage>()->sprite, 77);
    EXPECT_EQ(fx.row(2).child(1)->get<UiImage>()->sprite, 0);
    EXPECT_EQ(fx.row(0).child(1)->get<UiImage>()->sprite, 0) << "a won row shows its entry's gold";
}

TEST(LevelPage, ClosingTheListPutsItBackAtTheTop) {
    LevelList fx;
    fx.build(16);
    fx.rt.scene()->find("levelmenu")->setLocalPosition({0, 0, 0});
    fx.button->hideoptions();
    EXPECT_EQ(fx.rt.scene()->find("levelmenu")->localPosition().x, 9990);
    EXPECT_EQ(fx.list->localPosition().y, 14809);
}

}  // namespace
}  // namespace fd
