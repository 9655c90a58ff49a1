// A garage purchase is one save: a game killed after any write of it keeps
// the coins and the old part (or paint), or the new one and the smaller
// balance, never the one without the other.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "garage/older_parts_menu.hpp"
#include "garage/paint_shop.hpp"
#include "garage/sell_menu.hpp"
#include "shop/shown_moped.hpp"
#include "tests/garage/parts_menu_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, double>;

// One purchase to be interrupted. Only the keys in `after` are read back and compared, so a value
// the purchase must change or keep has to be listed there. The values are doubles so that one map
// can hold both whole numbers and slider positions.
struct Case {
    const char* name;
    int moped, coins;
    Values before;  // written before the menu opens
    std::function<void(fdtest::PartsMenuFixture&)> act;
    Values after;   // what the purchase leaves
};

// Takes only the keys from `like` and reads each by its stored type. A key missing from the store
// goes through getInt, and the comparison in the test counts it as 0.
Values read(const fd::Store& s, const Values& like) {
    Values out;
    for (const auto& [key, v] : like) {
        const auto type = s.typeOf(key);
        out[key] = type == fd::Store::Type::Float ? s.getFloat(key) : s.getInt(key);
    }
    return out;
}

// The key's prefix decides the type: names starting with "slider" are written as floats, the rest
// as ints, which would cut off a fraction.
void writeValues(fd::Store& s, const Values& values) {
    for (const auto& [key, v] : values) {
        if (key.rfind("slider", 0) == 0)
            s.setFloat(key, static_cast<float>(v));
        else
            s.setInt(key, static_cast<int>(v));
    }
}

// Runs the case in a child process that dies right after write number
// `killAt` of the purchase; returns 0 when the purchase ended first.
int runChild(const Case& c, const std::string& path, int killAt) {
    // The child works on the save file alone; the parent opens it only after waitpid has returned.
    pid_t pid = fork();
    if (pid == 0) {
        std::string err;
        auto store = fd::Store::open(path, err);
        // Leaves by _exit, as every way out of the child does: no destructors or exit handlers
        // run, so nothing tidies up the store, and the parent's test run is not continued in the
        // child.
        if (!store) _exit(3);
        // The fixture takes over the store below, so this plain pointer is kept for the hook and
        // is good only while fx lives.
        fd::Store* s = store.get();
        writeValues(*s, c.before);
        fdtest::PartsMenuFixture fx(std::move(store));
        fx.open(c.moped, c.coins);
        int writes = 0;
        // Set after open, so the writes that prepare the scene are not counted and write 1 is the
        // first one made by the purchase.
        s->setAfterWrite([&] {
            if (++writes == killAt) _exit(10);
        });
        c.act(fx);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 100 plus the signal number, which the caller cannot mistake
    // for 0 (finished) or 10 (killed on purpose).
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(PurchaseKill, EachPurchaseIsKeptWholeOrNotAtAll) {
    const Case cases[] = {
        {"turbo stage 1 over stage 3, the turbo slider back to 1",
         1,
         10000,
         {{"partinuse1", 3}, {"partcondition1", 40}, {"slider3", 1.25}},
         [](fdtest::PartsMenuFixture& fx) {
             // Stage 1 costs 200 x 2 x 2 / 2 = 400 even though stage 3 was fitted, and the coins,
             // part, condition and slider must all change together.
             fx.category(1);
             fx.buyStage(1);
         },
         {{"coins", 9600}, {"partinuse1", 1}, {"partcondition1", 100}, {"slider3", 1.0}}},
        {"repair of the tyres",
         2,
         1000,
         {{"partinuse2", 2}, {"partcondition2", 20}},
         [](fdtest::PartsMenuFixture& fx) {
             // The fitted stage is bought again, so this is a repair: 50 x 3 x 3 / 2 = 225, and
             // 1000 becomes 775.
             fx.category(2);
             fx.buyStage(2);
         },
         {{"coins", 775}, {"partinuse2", 2}, {"partcondition2", 100}}},
        {"an upgrade level",
         4,
         10000,
         {{"mopo4motor", 1}, {"mopo4motorpaid", 1}, {"paidpart", 7}},
         [](fdtest::PartsMenuFixture& fx) {
             fd::openUpgradesView(fx.scene());
             fx.click("upgradebutton0");
         },
         {{"coins", 5200}, {"mopo4motor", 2}, {"mopo4motorpaid", 2}, {"paidpart", 8}}},
        {"the older menu's stages",
         3,
         25000,
         {{"3rim", 1}, {"3rimpaid3", 0}, {"mopo", 1}},
         [](fdtest::PartsMenuFixture& fx) {
             // The store says "mopo" 1 while the showroom shows 3, so the save has to carry the
             // shown moped along with the rim and the coins.
             fx.object("renderplace").get<fd::ShownMoped>()->mopo = 3;
             fd::Object& save = fx.scene().create("savepartsbutton");
             fx.scene().create("caption", &save);
             fx.scene().create("total", &save).add<fd::UiText>();
             auto& menu = save.add<fd::OlderPartsMenu>();
             menu.rim = 3;
             menu.prize2 = 20000;
             menu.savepartsnow();
         },
         {{"coins", 5000}, {"3rim", 3}, {"3rimpaid3", 1}, {"mopo", 3}}},
        {"a paint job",
         4,
         5000,
         {{"usedcolor1", 3}, {"usedcolor2", 3}, {"usedcolor3", 3}, {"usedcolor4", 3}},
         [](fdtest::PartsMenuFixture& fx) {
             auto& shop = fx.scene().create("savepaintbutton").add<fd::PaintShop>();
             shop.paint[fd::PaintArea::Body] = 17;
             shop.paint[fd::PaintArea::Chassis] = 21;
             shop.paint[fd::PaintArea::Rim1] = 5;
             shop.paint[fd::PaintArea::Rim2] = 6;
             shop.price = fd::paintJobPrice(4);
             shop.savecolor();
         },
         {{"coins", 3000}, {"usedcolor1", 17}, {"usedcolor2", 21}, {"usedcolor3", 5}, {"usedcolor4", 6}}},
        {"a tune: the figures with the slider value",
         1,
         10000,
         {{"slider1", 1.0}, {"arvospeed", 60}, {"arvoacc", 50}},
         [](fdtest::PartsMenuFixture& fx) {
             // Set without notifying, so the update called next is what saves the value. The
             // figures scale with it: 60 x 1.2 = 72 and 50 x 1.2 = 60.
             fx.object("Slider1").get<fd::UiSlider>()->setValueWithoutNotify(1.2f);
             fx.figures->paivitamopontunet();
         },
         {{"slider1", static_cast<double>(1.2f)}, {"arvospeed", 72}, {"arvoacc", 60}}},
        {"the sale of the moped in use",
         1,
         10000,
         {{"mopoinuse", 1}},
         [](fdtest::PartsMenuFixture& fx) {
             auto& sale = fx.scene().create("sellmenu").add<fd::SellMenu>();
             sale.mopedworth = 50000;
             sale.sellbike();
         },
         {{"coins", 60000}, {"mopoinuse", 0}}},
    };
    // The process number keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("fd_purchase_kill_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values old = c.before;
        old["coins"] = c.coins;
        int killedInside = 0;
        bool finished = false;
        // The kill moves one write later each round until the child finishes untouched. The limit
        // of 40 only stops an endless loop; reaching it fails the check on `finished`.
        for (int killAt = 1; killAt < 40 && !finished; ++killAt) {
            // Each round starts from an empty folder, or the save left by the previous kill would
            // be taken for this one's.
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string path = (dir / "save.db").string();
            const int code = runChild(c, path, killAt);
            ASSERT_TRUE(code == 0 || code == 10) << "child ended with " << code;
            finished = code == 0;
            std::string err;
            auto s = fd::Store::open(path, err);
            ASSERT_TRUE(s) << err;
            const Values now = read(*s, c.after);
            const bool isNew = now == c.after;
            bool isOld = true;
            // Neither old nor new means a split purchase: for the turbo case, 9600 coins with
            // stage 3 still fitted matches neither side.
            for (const auto& [key, v] : now) isOld = isOld && v == (old.count(key) ? old.at(key) : 0);
            EXPECT_TRUE(isNew || isOld) << "killed after write " << killAt << ": a part of the purchase was kept";
            if (finished) {
                EXPECT_TRUE(isNew) << "the purchase ran to its end";
            }
            // Counts the kills that came after a write and still left the old values. At least two
            // are required, which shows that the writes were held together and not saved one by
            // one.
            if (!finished && isOld) ++killedInside;
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(killedInside, 2) << "the kills should fall inside the purchase's writes";
    }
    fs::remove_all(dir);
}

}  // namespace
