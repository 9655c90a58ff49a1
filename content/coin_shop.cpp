/*
 * Builds the garage's coin shop panel, out of view until something else brings it in. It explains
 * how coins are earned and offers a rewarded video and the ad choices. Those two buttons do no ad
 * work themselves: they pass a message to the ad placements object. Building the shop again
 * replaces the earlier one, so a lookup by its name leads to the newest panel.
 */
#include "content/coin_shop.hpp"

#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "menus/options_button.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using hud::label;

using namespace menu_style;
constexpr Color kUnavailable{0.32f, 0.34f, 0.38f, 1};

// The rewarded video: a house ad that pays 20 000 coins once watched to
// the end, shown by the garage's ad placements; and the ads consent.
void videoOffer(Scene& s, Object& panel) {
    Object& card = uiPanel(s, panel, "coinshopvideo", {0, -62}, {560, 92});
    card.get<UiImage>()->color = kCardFill;
    // Centred at -75 and 380 wide, the title runs from -265 to 115, exactly where the "Watch"
    // button begins (190 less half of 150). A wider label would run under the button.
    label(s, card, "coinshopvideotitle", {-75, 16}, {380, 34}, "Watch a video: +20 000 coins", 20, true, kWhite)
        .get<UiText>()
        ->align = UiAlign::Left;
    label(s, card, "coinshopvideonote", {-75, -18}, {380, 28}, "A house ad: watch it to the end", 16,
          false, kDim)
        .get<UiText>()
        ->align = UiAlign::Left;
    Object& watch = uiButton(s, card, "coinshopwatch", {190, 0}, {150, 60}, "Watch", nullptr, "");
    // The placements object is looked up at the press and not while building, so it may be created
    // later than the shop; if there is none, the press does nothing. The scene is held by
    // reference and must outlive the button.
    watch.get<UiButton>()->onPress = [&s] {
        if (Object* ads = s.find(names::kAdPlacements)) ads->sendMessage("ShowRewardedAd");
    };
    Object& choices = uiButton(s, panel, "coinshopadchoices", {-215, -168}, {150, 44}, "Ad choices", nullptr, "");
    choices.get<UiImage>()->color = kUnavailable;
    hud::text(*choices.child(0)).fontSize = 16;
    hud::text(*choices.child(0)).color = kWhite;
    choices.get<UiButton>()->onPress = [&s] {
        if (Object* ads = s.find(names::kAdPlacements)) ads->sendMessage("LoadConsentScene");
    };
}

}  // namespace

void buildCoinShop(Scene& s, Object& canvas) {
    // One coin shop: a stand-in built before this one steps aside.
    if (Object* old = s.findIncludingInactive(names::kCoinShop)) {
        // The name goes first because a removed object can linger while its removal is pending,
        // and a search for the shop could still land on it. Inactive shops are replaced too,
        // thanks to the lookup used.
        old->setName("");
        s.remove(old);
    }
    // The whole screen dimmed and taking the touches while the panel is up.
    Object& shop = uiObject(s, canvas, names::kCoinShop, {0, 0}, {1280, 720});
    shop.setLocalPosition(kOutOfView);
    shop.add<UiImage>(Color{0, 0, 0, 0.5f});
    Object& panel = uiPanel(s, shop, "coinshoppanel", {0, 0}, {620, 430});
    panel.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    panel.get<UiImage>()->outlineColor = {1, 0.72f, 0.12f, 0.9f};

    label(s, panel, "coinshoptitle", {0, 178}, {560, 44}, "COIN SHOP", 36, true, kAmber);
    // Named by a shared constant, unlike the literal names around it, so that other code can find
    // this line; the text here is what it starts with.
    label(s, panel, names::kCoinShopMessage, {0, 118}, {580, 64}, "Coins are earned on the road.", 24, true, kWhite);
    label(s, panel, "coinshopfree", {0, 62}, {580, 34}, "No real money here: every coin is earned by riding.", 20,
          false, kDim);
    label(s, panel, "coinshopearn", {0, 14}, {580, 56},
          "Win drag races and challenges; long wheelies,\ndrifts and quick starts pay a bonus on top.", 20, false, kWhite);
    videoOffer(s, panel);
    Object& close = uiButton(s, panel, "coinshopclose", {0, -168}, {220, 64}, "Close", nullptr, "hideoptions");
    // No onPress is set for this button, so closing depends on the "hideoptions" operation and the
    // OptionsButton marked kCoinShop; change them together.
    close.add<OptionsButton>(OptionsButton::kCoinShop);
}

}  // namespace fd
