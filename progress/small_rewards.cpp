/*
 * Holds the garage's short-lived panels and its expert switch, each reached by operation name
 * through invoke. The pop-up and the promotional panel end by removing their own object. The
 * expert switch applies the saved setting when it is created; a click saves the new one and
 * reloads the garage, so the next creation applies it.
 */
#include "progress/small_rewards.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/analytics_event.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

bool RewardPopup::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"click", &RewardPopup::click}, {"killme", &RewardPopup::killme}});
}

void RewardPopup::click() {
    // Reported first, because killme removes the object this component sits on.
    reportEvent(runtime(), kEvent);
    killme();
}

void RewardPopup::killme() { scene().remove(&object()); }

bool PromoPanel::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"openaddress", &PromoPanel::openaddress}, {"closee", &PromoPanel::closee}});
}

void PromoPanel::openaddress() {
    if (!address.empty()) runtime().openUrl(address);
}

void PromoPanel::closee() { scene().remove(&object()); }

bool keepsGearButton(int expertMode, int moped) {
    return expertMode == 1 && moped != 0 && moped != 23 && moped != 25;
}

bool ExpertMode::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"click", &ExpertMode::click}});
}

void ExpertMode::onCreated() {
    const Store& store = runtime().store();
    paalla = keys::expertMode.get(store);
    // The toggle is set without notifying, so showing the saved state does not pass for a change
    // by the player.
    if (paalla == 1)
        if (Object* t = scene().findIncludingInactive(names::kExpertToggle))
            if (auto* toggle = t->get<UiToggle>()) toggle->setOnWithoutNotify(true);
    // With expert mode 1, moped 7 keeps the button, while 0, 23 or 25 lose it; with the mode off
    // it is removed for each moped.
    if (keepsGearButton(paalla, keys::lastMoped.get(store))) return;
    if (Object* gear = scene().findIncludingInactive(names::kGearButton)) scene().remove(gear);
}

void ExpertMode::click() {
    if (ready != 1) return;
    Object* t = scene().findIncludingInactive(names::kExpertToggle);
    auto* toggle = t ? t->get<UiToggle>() : nullptr;
    if (!toggle) return;
    // Saves what the toggle shows now, not the opposite of `paalla`, which still holds the value
    // loaded at creation.
    keys::expertMode.set(runtime().store(), toggle->isOn() ? 1 : 0);
    runtime().loadScene(scenes::kGarage);
}

}  // namespace fd
