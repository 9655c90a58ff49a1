// The garage's coin shop: a stage purchase the balance does not cover
// brings it up over the parts menu with the reason, its close button puts
// it away, and a coin shop built earlier by another window steps aside.
// The game's links file is read and checked like the other data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/coin_shop.hpp"
#include "content/game_data.hpp"
#include "content/garage_scene.hpp"
#include "content/game_links.hpp"
#include "content/parts_menu.hpp"
#include "content/ride_scene.hpp"
#include "content/rider.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/showroom.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fd {
namespace {

// Drives the garage's coin shop through a fixture scene, pressing buttons by object name and
// reading the outcome from positions, texts and the store. SetUp registers the ride and rider
// templates before a test loads its scene, and click and coinShops then work on whatever scene is
// current. The links tests need no scene: linksError passes a JSON text through a temporary file
// and hands back the loader's complaint.
struct CoinShopGarage : ::testing::Test {
    fdtest::SceneFixture fx;
    void SetUp() override {
        registerRideTemplates(fx.rt);
        registerRiderTemplates(fx.rt);
    }
    Object* find(const std::string& name) { return fx.rt.scene()->find(name); }
    // Calls onClick directly, so neither the button's place on screen nor its interactable flag is
    // tested here. A missing name ends only this helper, and the calling test carries on.
    void click(const std::string& name) {
        Object* o = find(name);
        ASSERT_TRUE(o) << name;
        o->get<UiButton>()->onClick();
        fx.frames(1);
    }
    int coinShops() {
        int n = 0;
        std::vector<Object*> all;
        for (Object* root : fx.rt.scene()->roots()) all.push_back(root);
        // The list grows while it is walked, so the loop goes by index: push_back may move the
        // storage and would break iterators.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->name() == "shopmenu" && !all[i]->pendingRemoval()) ++n;
            for (Object* c : all[i]->children()) all.push_back(c);
        }
        return n;
    }
};

TEST_F(CoinShopGarage, AShortStagePurchaseOpensItAndItsCloseButtonPutsItAway) {
    fx.load([](Scene& s) { buildGarageScene(s); }, 0);
    fx.frames(2);
    EXPECT_EQ(coinShops(), 1) << "the garage's parts menu found its coin shop";
    // Less than the stage costs, so confirming must bring up the shop and leave all 120 coins.
    fx.store->setInt("coins", 120);
    openPartsMenu(*fx.rt.scene());
    click("enginegategorybutton0");
    click("buybuttonii5");  // the exhaust's stage 4
    click("confirmyes");
    Object* shop = find("shopmenu");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->localPosition().x, 0);
    ASSERT_TRUE(shop->findChild("coinshoppanel")) << "the garage's own coin shop";
    EXPECT_EQ(shop->findChild("shopmessage")->get<UiText>()->text.rfind("Not enough coins\nThis costs ", 0), 0u);
    EXPECT_EQ(fx.store->getInt("coins"), 120) << "nothing paid";
    EXPECT_TRUE(find("coinshopwatch")->get<UiButton>()->interactable) << "the rewarded video offer";
    // Set to 0 first, so the 1 read after the close can only come from closing.
    find("renderplace")->get<Showroom>()->rotationAllowed = 0;
    click("coinshopclose");
    EXPECT_EQ(shop->localPosition().x, 9990);
    EXPECT_EQ(find("renderplace")->get<Showroom>()->rotationAllowed, 1);
}

TEST_F(CoinShopGarage, AnEarlierStandInStepsAside) {
    fx.load([](Scene& s) {
        Object& canvas = uiCanvas(s);
        buildPartsMenu(s, canvas);  // builds a stand-in when there is no coin shop yet
        buildCoinShop(s, canvas);
    });
    EXPECT_EQ(coinShops(), 1);
    fx.frames(1);
    EXPECT_TRUE(find("shopmenu")->findChild("coinshopclose"));
}

std::string linksError(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("fd_links_" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the loader opens it.
    std::ofstream(path) << text;
    GameLinks links;
    std::string error;
    const bool ok = loadLinksFile(path.string(), links, error);
    std::filesystem::remove(path);
    // Cuts off the path, which differs from run to run: "/tmp/fd_links_12.json: links: ..."
    // becomes ": links: ...".
    return ok ? "" : error.substr(error.find(".json") + 5);
}

TEST(GameLinks, TheShippedFileHasBothAddressesAndABadOneNamesTheField) {
    GameLinks links;
    std::string error;
    ASSERT_TRUE(loadLinksFile(dataFile("links.json"), links, error)) << error;
    EXPECT_EQ(links.storePage.rfind("https://", 0), 0u);
    EXPECT_EQ(links.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(linksError(R"({"storePage": "https://a", "privacyPolicy": "https://b"})"), "");
    EXPECT_EQ(linksError(R"({"storePage": "https://a"})"), ": links: field \"privacyPolicy\": missing");
    EXPECT_EQ(linksError(R"({"storePage": 5, "privacyPolicy": "x"})"),
              ": links: field \"storePage\": expected a non-empty text, found 5");
    EXPECT_EQ(linksError("[1]"), ": expected an object with \"storePage\" and \"privacyPolicy\"");
}

}  // namespace
}  // namespace fd
