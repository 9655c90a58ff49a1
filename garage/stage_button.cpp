/*
 * Sells one part stage through a two-step press and shows its price, picture and state. A refresh
 * runs through checkme, which works out the price and look from the fields isused and condition
 * set beforehand. A press goes to buyme, which first puts the question up and, once isserious is
 * set, pays through buyPartStage. After a purchase the category button is clicked again and the
 * showroom and garage moped are messaged to catch up with the store.
 */
#include "garage/stage_button.hpp"

#include "engine/runtime.hpp"
#include "garage/part_category_button.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/purchase_feedback.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/part_stages.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

namespace {

// Null stands for a missing child as well as a child without the component, so callers need a
// single test.
UiText* childText(Object& o, size_t i) {
    Object* c = o.child(i);
    return c ? c->get<UiText>() : nullptr;
}

UiImage* frameImage(Object& o, size_t i) {
    Object* c = o.child(i);
    Object* f = c ? c->child(0) : nullptr;
    return f ? f->get<UiImage>() : nullptr;
}

}  // namespace

bool StageButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"buyme", &StageButton::buyme},
                              {"updatelist", &StageButton::updatelist},
                              {"inusenow", &StageButton::inusenow},
                              {"notinusenow", &StageButton::notinusenow}});
}

// Reads isused and condition but loads neither from the store, so inusenow or notinusenow and the
// condition must be in place before this call. The price is renewed ahead of the first child
// lookup, so it is current even when a child is missing and the drawing stops early.
void StageButton::checkme(int slot) {
    Object& o = object();
    parttype = slot;
    moponumero = keys::mopedInUse.get(runtime().store());
    price = partStagePrice(parttype, moponumero, partnumber);
    UiText* priceText = childText(o, 4);
    if (!priceText) return;
    if (partnumber > 0) {
        // A negative index turns into a huge unsigned value here, so the one size test below
        // rejects it along with indexes of 10 and above.
        const size_t at = static_cast<size_t>(stageLabelIndex(parttype, moponumero));
        UiText* label = childText(o, 3);
        Object* pictureObject = o.child(0);
        UiImage* picture = pictureObject ? pictureObject->get<UiImage>() : nullptr;
        if (!label || !picture || at >= uppitekstit.size()) return;
        label->text = uppitekstit[at];
        picture->sprite = uppikuvat[at];
    }
    priceText->text = std::to_string(price);

    if (condition < 0) condition = 0;
    const StageLook look = stageLook(isused == 1, condition);
    // buyNow hands condition to buyPartStage, so a value left from a time when this stage was
    // fitted must not survive.
    if (isused != 1) condition = 0;
    UiText* state = childText(o, 5);
    UiImage* frames[2] = {frameImage(o, 1), frameImage(o, 2)};
    if (!state || !frames[0] || !frames[1]) return;
    state->text = look.text;
    for (UiImage* f : frames) f->color = look.frame;
}

void StageButton::buyme() {
    if (!isserious)
        askFirst();
    else
        buyNow();
}

void StageButton::askFirst() {
    Object* dialog = scene().find(names::kConfirmDialog);
    if (!dialog) return;
    dialog->setLocalPosition({0, 0, 0});
    dialog->setLastSibling();
    auto* confirm = dialog->get<PurchaseConfirm>();
    if (!confirm) return;
    confirm->objecktii = this;
    UiText* question = childText(*dialog, 1);
    if (!question) return;
    question->text = "Buy Stage " + std::to_string(partnumber) + "\n" + std::to_string(price) + " coins";
    // Set last, so a press that finds the dialog incomplete leaves the next press asking again
    // instead of buying.
    isserious = true;
}

void StageButton::buyNow() {
    Scene& s = scene();
    Store& st = runtime().store();
    coins = keys::coins.get(st);
    int after = coins;
    // Only Bought goes on past the switch; the other results return with the coins field still at
    // the balance read above.
    switch (buyPartStage(st, {parttype, partnumber, price, condition}, after)) {
        case StagePurchase::ShortOfCoins:
            openCoinShop(s, shortOfCoinsText(price, coins));
            return;
        case StagePurchase::PerfectCondition:
            openCoinShop(s, "This part is in perfect condition:\nthere is nothing to repair.");
            return;
        case StagePurchase::NotSaved:
            // Nothing was kept: the menu shows the store as it is.
            updatelist();
            return;
        case StagePurchase::Bought:
            break;
    }
    if (parttype == kTurboSlot) {
        auto* slider = findOn<UiSlider>(s, names::kTurboSlider);
        if (!slider) return;
        slider->interactable = turboSliderUsable(partnumber);
        // When the bought stage does not let the slider be used, its value is put to 1 so that no
        // earlier setting stays on it.
        if (!slider->interactable) slider->setValue(1);
    }
    playGarageSound(s, names::kPlayPurchase);
    coins = after;
    showCoinBalance(s, coins);
    updatelist();
    // The showroom dresses its moped again and shows the conditions; the
    // garage moped works out and saves the new ride figures. Each is on its
    // own object: one missing does not keep the others from their step.
    if (Object* showroom = s.find(names::kRenderPlace)) {
        showroom->sendMessage(names::kRefitParts);
        showroom->sendMessage(names::kLoadConditions);
    }
    if (Object* moped = s.find(names::kGarageMoped)) moped->sendMessage(names::kLoadTunes);
}

void StageButton::updatelist() {
    if (auto* category = findOn<PartCategoryButton>(scene(), names::partCategoryButton(parttype))) category->clickmee();
}

}  // namespace fd
