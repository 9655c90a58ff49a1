/*
 * Shows, raises and lowers one upgrade level of one moped. onStart and check settle the base price
 * and then read the saved level and paid level through show, which later presses work from. click
 * and minuspower hand a copy of both levels to the shop functions and take the result over only
 * when the level changed. The price shown is worked out anew from originalprize each time, so that
 * field must keep the base.
 */
#include "garage/upgrade_button.hpp"

#include <string>

#include "engine/runtime.hpp"
#include "garage/purchase_feedback.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/upgrade_levels.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

// A number outside 0 to 3, such as -1 or 4, falls back to Motor, which keeps the cast within the
// known categories.
keys::Upgrade category(int isrpm) {
    return isrpm >= 0 && isrpm <= 3 ? static_cast<keys::Upgrade>(isrpm) : keys::Upgrade::Motor;
}

void setChildText(Object& o, size_t i, const std::string& text) {
    if (Object* c = o.child(i))
        if (auto* t = c->get<UiText>()) t->text = text;
}

}  // namespace

bool UpgradeButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"check", &UpgradeButton::check},
                              {"click", &UpgradeButton::click},
                              {"minuspower", &UpgradeButton::minuspower}});
}

void UpgradeButton::onStart() {
    // Saves the price set on the button as the base before show overwrites prize with the price of
    // the next level.
    originalprize = prize;
    show(false);
}

void UpgradeButton::check() {
    originalprize = upgradeBasePrice(bikenumber);
    prize = originalprize;
    show(true);
}

void UpgradeButton::show(bool hideMinusAtOne) {
    const UpgradeState s = readUpgrade(runtime().store(), bikenumber, category(isrpm));
    level = s.level;
    paidlevel = s.paid;
    scaleTurboModel();
    prize = upgradeLevelPrice(originalprize, level, paidlevel);
    showPriceAndLevel();
    // At level 1 the minus button is left as it stands when called from onStart, and hidden only
    // when called from check.
    if (level > 1)
        showMinus(true);
    else if (hideMinusAtOne)
        showMinus(false);
}

void UpgradeButton::showPriceAndLevel() {
    Object& o = object();
    if (level < kTopUpgradeLevel) {
        setChildText(o, 0, coinText(prize));
        setChildText(o, 2, std::to_string(level) + " / 10");
    } else {
        setChildText(o, 0, "MAX");
        setChildText(o, 2, "10 / 10");
    }
}

void UpgradeButton::showMinus(bool on) {
    if (Object* minus = object().child(3)) minus->setActive(on);
}

void UpgradeButton::scaleTurboModel() {
    // The other three categories share this code but must not resize the turbo, so they leave
    // here, as do mopeds without a growing one.
    if (isrpm != 3 || !hasGrowingTurbo(bikenumber)) return;
    if (Object* turbo = scene().find(names::kTurboModel)) turbo->setLocalScale(turboModelScale(level));
}

void UpgradeButton::click() {
    Scene& s = scene();
    Store& st = runtime().store();
    coins = keys::coins.get(st);
    UpgradeState state{level, paidlevel};
    int after = coins;
    // state and after are filled in by the call; the fields keep their old values unless the press
    // is reported as Bought or RaisedFree.
    switch (pressUpgrade(st, bikenumber, category(isrpm), state, prize, after)) {
        case UpgradePress::CoinShop:
            openCoinShop(s, level >= kTopUpgradeLevel ? "This upgrade is at its top level." : shortOfCoinsText(prize, coins));
            break;
        case UpgradePress::NotSaved:
            break;
        case UpgradePress::Bought:
            level = state.level;
            paidlevel = state.paid;
            paidpart = keys::upgradesBought.get(st);
            coins = after;
            playGarageSound(s, names::kPlayPurchase);
            scaleTurboModel();
            showCoinBalance(s, coins);
            prize = upgradeLevelPrice(originalprize, level, paidlevel);
            showPriceAndLevel();
            break;
        // A free raise leaves paidlevel, coins and the purchase count alone, since nothing was
        // paid.
        case UpgradePress::RaisedFree:
            level = state.level;
            playGarageSound(s, names::kPlayPriceDrop);
            scaleTurboModel();
            prize = upgradeLevelPrice(originalprize, level, paidlevel);
            showPriceAndLevel();
            break;
    }
    // Reached after every result, so going from level 1 to 2 brings the minus button up.
    if (level > 1) showMinus(true);
}

void UpgradeButton::minuspower() {
    UpgradeState state{level, paidlevel};
    const bool lowered = lowerUpgrade(runtime().store(), bikenumber, category(isrpm), state);
    if (lowered) {
        level = state.level;
        // A lowered level is already paid for: with level 5 paid and 4 set, the next press raises
        // it free, so the price reads 0.
        prize = 0;
        setChildText(object(), 0, "0");
        setChildText(object(), 2, std::to_string(level) + " / 10");
        scaleTurboModel();
        playGarageSound(scene(), names::kPlayPriceDrop);
    }
    // Also runs when nothing was lowered, so a press at level 1 still hides the button.
    if (level <= 1) showMinus(false);
}

}  // namespace fd
