/*
 * Keeps the chosen stage and price of six part categories, shows them on the garage preview and
 * sells them together. A load copies the moped's stored stages into the fields and zeroes the
 * prices; stage buttons then change single stages and prices through stageOf() and priceOf(), and
 * check() shows the sum. savepartsnow() hands the stages and the sum to saveOlderParts() and, once
 * paid, zeroes the prices again. avaalukot() enables the stage buttons by what the store says is
 * paid, for the moped in `mopo`, so a load or save must have set that first.
 */
#include "garage/older_parts_menu.hpp"

#include <array>
#include <string>

#include "engine/runtime.hpp"
#include "garage/purchase_feedback.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/older_parts.hpp"
#include "shop/shown_moped.hpp"
#include "state/names.hpp"

namespace fd {

using keys::OlderPart;

namespace {

constexpr const char* kLoadNow = "loadpartssnyt";  // the timed step of loadpartss

// Each category's preview mount on the garage preview.
const char* previewMount(OlderPart p) {
    switch (p) {
        case OlderPart::Exhaust: return "putkenpaikka1";
        case OlderPart::Brake: return names::kChassisMount;
        case OlderPart::Suspension: return "iskarinpaikka";
        case OlderPart::Turbo: return names::kTurboMount;
        case OlderPart::Nitro: return names::kNitroMount;
        case OlderPart::Rim: return "WheelFront1";
    }
    return "";
}

// Null when the button, its child 1 or the text is missing; callers test for it.
UiText* totalText(Scene& s) {
    Object* b = s.find(names::kSavePartsButton);
    Object* c = b ? b->child(1) : nullptr;
    return c ? c->get<UiText>() : nullptr;
}

}  // namespace

bool previewOlderPart(Scene& s, OlderPart p, int stage) {
    // Stage 0 means nothing is chosen. Answering true lets loadNow() go on to the next category
    // instead of stopping there.
    if (stage < 1 || stage > kOlderStages) return true;
    switch (p) {
        case OlderPart::Rim:
            // The rear wheel's variants start at child 1 and the front's at child 0: stage 3 shows
            // child 3 behind and child 2 in front.
            return showOnlyChild(s.find("WheelBack1"), stage, 1, 5) &&
                   showOnlyChild(s.find("WheelFront1"), stage - 1, 0, 4);
        case OlderPart::Turbo:
            // One turbo for stage 1, the bigger one for 2 to 5.
            return showOnlyChild(s.find(names::kTurboMount), stage == 1 ? 0 : 1, 0, 1);
        default:
            // Stage n is child n - 1 of the mount, so stage 5 shows child 4.
            return showOnlyChild(s.find(previewMount(p)), stage - 1, 0, 4);
    }
}

void movePreviewRearWheel(Scene& s) {
    Object* wheel = s.find("WheelBack1");
    Object* marker = s.find(names::kRearAxleMark);
    if (!wheel || !marker) return;
    const Vec3 p = wheel->position();
    wheel->setPosition({marker->position().x, p.y, p.z});
}

// Gives a reference, so the same call reads a stage and sets it, as in stageOf(p) = 0.
int& OlderPartsMenu::stageOf(OlderPart p) {
    switch (p) {
        case OlderPart::Exhaust: return exhaust;
        case OlderPart::Rim: return rim;
        case OlderPart::Brake: return brake;
        case OlderPart::Suspension: return suspension;
        case OlderPart::Turbo: return turbo;
        case OlderPart::Nitro: return nitro;
    }
    return exhaust;
}

// The numbered price fields follow the order of these cases, which is not the order in which the
// stage fields are declared.
int& OlderPartsMenu::priceOf(OlderPart p) {
    switch (p) {
        case OlderPart::Exhaust: return prize;
        case OlderPart::Rim: return prize2;
        case OlderPart::Brake: return prize3;
        case OlderPart::Suspension: return prize4;
        case OlderPart::Turbo: return prize5;
        case OlderPart::Nitro: return prize6;
    }
    return prize;
}

bool OlderPartsMenu::invoke(std::string_view op) {
    // The timed step is caught before the table because loadNow() takes an argument, which the
    // table's methods do not.
    if (op == kLoadNow) {
        loadNow(true);
        return true;
    }
    return dispatchOperation(*this, op,
                             {{"loadpartss", &OlderPartsMenu::loadpartss},
                              {"loadparts", &OlderPartsMenu::loadparts},
                              {"clear", &OlderPartsMenu::clear},
                              {"clearprizes", &OlderPartsMenu::clearprizes},
                              {"check", &OlderPartsMenu::check},
                              {"savepartsnow", &OlderPartsMenu::savepartsnow},
                              {"avaalukot", &OlderPartsMenu::avaalukot}});
}

long long OlderPartsMenu::total() const {
    // Widening the first price makes each later addition run in 64 bits; casting the finished sum
    // would come too late.
    return static_cast<long long>(prize) + prize2 + prize3 + prize4 + prize5 + prize6;
}

void OlderPartsMenu::zeroPrices() {
    // Counting like this needs the OlderPart values to run from 0 to kOlderParts - 1 without gaps.
    for (int i = 0; i < kOlderParts; ++i) priceOf(static_cast<OlderPart>(i)) = 0;
}

// After the delay the name comes back through invoke(), which loads all six categories;
// loadparts() loads three of them at once.
void OlderPartsMenu::loadpartss() { object().invokeLater(kLoadNow, 0.15f); }

void OlderPartsMenu::loadparts() { loadNow(false); }

// The moped's stored stages on the preview: exhaust, rim and brake (a 0
// shows as stage 1), and with allSix the nitro, turbo and suspension too.
void OlderPartsMenu::loadNow(bool allSix) {
    Scene& s = scene();
    auto* shown = findOn<ShownMoped>(s, names::kRenderPlace);
    if (!shown) return;
    mopo = shown->mopo;
    const Store& st = runtime().store();
    for (OlderPart p : {OlderPart::Exhaust, OlderPart::Rim, OlderPart::Brake}) {
        stageOf(p) = keys::olderPartStage(mopo, p).get(st);
        // Only the preview turns 0 into 1. The field keeps the stored 0, so a later save passes on
        // 0 for a category nobody chose.
        if (!previewOlderPart(s, p, stageOf(p) == 0 ? 1 : stageOf(p))) return;
    }
    if (allSix) {
        for (OlderPart p : {OlderPart::Nitro, OlderPart::Turbo, OlderPart::Suspension}) {
            stageOf(p) = keys::olderPartStage(mopo, p).get(st);
            // A stored 0 goes through unchanged here and leaves the mount as it is.
            if (!previewOlderPart(s, p, stageOf(p))) return;
        }
    }
    // Stored stages are not charged again: a category costs something only after one of its stage
    // buttons has priced it.
    zeroPrices();
    movePreviewRearWheel(s);
}

// Resets the chosen stages as well as the prices.
void OlderPartsMenu::clearprizes() {
    for (int i = 0; i < kOlderParts; ++i) stageOf(static_cast<OlderPart>(i)) = 0;
    zeroPrices();
}

// Empties the choice in memory and puts the preview back on its first exhaust, wheels and chassis.
// The store is not touched, so a later load brings the stored stages back.
void OlderPartsMenu::clear() {
    clearprizes();
    Scene& s = scene();
    UiText* t = totalText(s);
    if (!t) return;
    t->text = std::to_string(0);
    if (!showOnlyChild(s.find("putkenpaikka1"), 0, 0, 2) || !showOnlyChild(s.find("WheelBack1"), 1, 1, 3) ||
        !showOnlyChild(s.find("WheelFront1"), 0, 0, 2) || !showOnlyChild(s.find(names::kChassisMount), 0, 0, 2))
        return;
    movePreviewRearWheel(s);
}

void OlderPartsMenu::check() {
    if (UiText* t = totalText(scene())) t->text = std::to_string(total());
}

void OlderPartsMenu::savepartsnow() {
    Scene& s = scene();
    // The moped comes first: nothing is paid for a moped the menu cannot name.
    auto* shown = findOn<ShownMoped>(s, names::kRenderPlace);
    if (!shown) return;
    mopo = shown->mopo;
    Store& st = runtime().store();
    coins = keys::coins.get(st);
    const long long sum = total();
    std::array<int, kOlderParts> stages{};
    // The array index is the category's enum value, so stages[i] belongs to OlderPart i.
    for (int i = 0; i < kOlderParts; ++i) stages[static_cast<size_t>(i)] = stageOf(static_cast<OlderPart>(i));
    int after = coins;
    switch (saveOlderParts(st, shown->mopo, stages, sum, after)) {
        // Being short of coins, like a failed save, leaves stages and prices as they were, so the
        // same choice can be bought later.
        case OlderPartsSave::ShortOfCoins:
            openCoinShop(s, shortOfCoinsText(sum, coins));
            break;
        case OlderPartsSave::NotSaved:
            break;
        case OlderPartsSave::Saved: {
            coins = after;
            playGarageSound(s, names::kPlayPurchase);
            showCoinBalance(s, coins);
            if (UiText* t = totalText(s)) t->text.clear();
            // With the prices at 0, a second press on the button sums to 0 and does not charge for
            // the same stages twice.
            zeroPrices();
            break;
        }
    }
    // Runs after each outcome, since it goes by the paid stages in the store and not by the result
    // above.
    avaalukot();
}

// Only enables buttons; none is disabled again here.
void OlderPartsMenu::avaalukot() {
    Scene& s = scene();
    Object* menu = s.find(names::kPartsMenu);
    if (!menu) return;
    const Store& st = runtime().store();
    for (int i = 0; i < kOlderParts; ++i) {
        const auto p = static_cast<OlderPart>(i);
        const int h = highestPaidOlderStage(st, mopo, p);
        if (h < 2) continue;
        // The buttons open one step past the highest paid stage h, up to child 5: h = 2 enables
        // children 2 and 3, h = 3 enables 2 to 4, and h = 4 or 5 enables 2 to 5. Below 2 nothing
        // is enabled.
        const int last = h >= 4 ? 5 : h + 1;
        Object* row = menu->child(static_cast<size_t>(olderPartRow(p)));
        if (!row) return;
        for (int c = 2; c <= last; ++c) {
            Object* b = row->child(static_cast<size_t>(c));
            UiButton* button = b ? b->get<UiButton>() : nullptr;
            if (!button) return;
            button->interactable = true;
        }
    }
}

}  // namespace fd
