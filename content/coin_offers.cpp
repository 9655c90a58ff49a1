/*
 * Builds the garage's offer card and the two controls that go with it at the foot of the options
 * column. The card is made once and parked far off screen; the "Offers" button only moves it to
 * the centre. Its own buttons send their operations to the full-screen object behind the card,
 * which carries the CoinOffer component. The panel has to be built before the button that opens
 * it.
 */
#include "content/coin_offers.hpp"

#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "progress/coin_offer.hpp"
#include "progress/small_rewards.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {
namespace {

using namespace menu_style;
using hud::label;

void offerPanel(Scene& s, Object& canvas) {
    // The whole screen dimmed and taking the touches while the offer is up.
    Object& offers = uiObject(s, canvas, names::kCoinOffers, {0, 0}, {1280, 720});
    // Moved away rather than deactivated, so opening it takes no more than setting the position
    // back to zero.
    offers.setLocalPosition({9990, 9990, 0});
    offers.add<UiImage>(Color{0, 0, 0, 0.5f});
    CoinOffer& offer = offers.add<CoinOffer>();

    Object& card = uiPanel(s, offers, "coinofferpanel", {0, 0}, {600, 400});
    card.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    card.get<UiImage>()->outlineColor = {1, 0.72f, 0.12f, 0.9f};
    label(s, card, "coinoffertitle", {0, 156}, {540, 44}, "GARAGE OFFER", 34, true, kAmber);
    label(s, card, "coinoffertext", {0, 96}, {540, 60}, "Five full tanks for the road,\npaid with the coins you earned.",
          22, false, kWhite);
    Object& price = uiPanel(s, card, "coinofferprice", {0, 14}, {420, 74});
    price.get<UiImage>()->color = kCardFill;
    Object& coin = hud::image(s, price, "coinoffercoin", {-150, 0}, {46, 46}, kAmber, UiImageStyle::Round);
    hud::text(label(s, coin, "coinoffercoinmark", {0, 0}, {46, 46}, "C", 26, true, {0.35f, 0.22f, 0.02f, 1}))
        .outline = false;
    // The amount is read from the component, so the card shows the prize CoinOffer holds and not a
    // second copy of the number.
    label(s, price, "coinofferprize", {30, 0}, {300, 50}, coinText(offer.prize) + " coins", 30, true, kWhite);
    label(s, card, "coinoffernote", {0, -50}, {540, 28}, "Short of coins? The coin shop says how to earn them.", 18,
          false, kDim);
    // Three buttons 170 wide, set 180 apart, leave gaps of 10 and span -265 to 265 on a card that
    // reaches from -300 to 300.
    uiButton(s, card, "coinofferbuy", {-180, -140}, {170, 64}, "Buy", &offers, "buygas");
    quietButton(s, card, "coinoffershop", {0, -140}, {170, 64}, "Coin shop", &offers, "openshop");
    quietButton(s, card, "coinofferclose", {180, -140}, {170, 64}, "Close", &offers, "close");
}

// The expert switch: the box "Toggle" and its caption; a change is saved
// and the garage starts again with it.
void expertSwitch(Scene& s, Object& column) {
    Object& row = uiPanel(s, column, "expertrow", {0, -250}, {150, 56});
    row.get<UiImage>()->color = kDarkButton;
    row.get<UiImage>()->outlineColor = kAmber;
    label(s, row, "expertcaption", {-18, 0}, {100, 40}, "Expert", 20, true, kWhite);
    Object& box = uiObject(s, row, names::kExpertToggle, {48, 0}, {36, 36});
    UiToggle& toggle = box.add<UiToggle>();
    ExpertMode& expert = box.add<ExpertMode>();
    expert.ready = 1;
    // The handler ignores the new value and just calls click(). It holds the component by
    // reference, which works because toggle and ExpertMode sit on the same object; keep them
    // together.
    toggle.onValueChanged = [&expert](bool) { expert.click(); };
}

}  // namespace

Object& quietButton(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size, const char* caption,
                    Object* target, const char* op) {
    Object& b = uiButton(s, parent, name, pos, size, caption, target, op);
    b.get<UiImage>()->color = kDarkButton;
    b.get<UiImage>()->outlineColor = kAmber;
    // Relies on uiButton making the caption its first child; another child placed before it would
    // break the restyling.
    UiText& t = hud::text(*b.child(0));
    t.color = kWhite;
    t.fontSize = 20;
    return b;
}

void buildCoinOffers(Scene& s, Object& canvas, Object& column) {
    offerPanel(s, canvas);
    // Found by the name offerPanel has just given it, hence the order of these calls. The button
    // keeps this pointer, so the panel must live as long as the button does.
    Object* offers = s.findIncludingInactive(names::kCoinOffers);
    Object& open = quietButton(s, column, "opencoinoffer", {0, -186}, {150, 56}, "Offers", nullptr, "");
    open.get<UiButton>()->onPress = [offers] {
        offers->setLocalPosition({0, 0, 0});
        // Being the last sibling puts the panel over whatever else is on the canvas, including
        // things added after it was built.
        offers->setLastSibling();
    };
    expertSwitch(s, column);
}

}  // namespace fd
