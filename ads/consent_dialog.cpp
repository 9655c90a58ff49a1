/*
 * Shows the stored ads choice, records a new one and goes back to the scene the ads service
 * remembers. Both answers go through one method that saves and then closes, while closing alone
 * leaves the store as it was. The ad requests read the same key.
 */
#include "ads/consent_dialog.hpp"

#include "engine/runtime.hpp"
#include "platform/ads.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"

namespace fd {

bool ConsentDialog::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"choosepersonalised", &ConsentDialog::choosepersonalised},
                              {"choosegeneral", &ConsentDialog::choosegeneral},
                              {"openprivacy", &ConsentDialog::openprivacy},
                              {"closeconsent", &ConsentDialog::closeconsent}});
}

void ConsentDialog::onStart() { showChoice(); }

// The current choice under the buttons.
void ConsentDialog::showChoice() {
    Object* line = scene().find("consentchoice");
    if (!line) return;
    const Store& store = runtime().store();
    std::string text = "You have not chosen yet: ads are not personalised until you do.";
    // The key's presence is checked first, since a value alone would not tell "never chosen" from
    // a stored 0.
    if (store.hasKey(keys::adsPersonalised.name))
        text = keys::adsPersonalised.get(store) == 1 ? "Now: personalised ads" : "Now: ads that are not personalised";
    if (auto* t = line->get<UiText>()) t->text = text;
}

void ConsentDialog::choose(int personalised) {
    // Saved before the scene change that ends the dialog.
    keys::adsPersonalised.set(runtime().store(), personalised);
    closeconsent();
}

void ConsentDialog::choosepersonalised() { choose(1); }
void ConsentDialog::choosegeneral() { choose(0); }

void ConsentDialog::openprivacy() {
    if (!privacyAddress.empty()) runtime().openUrl(privacyAddress);
}

// Relies on LoadConsentScene having stored the scene index.
void ConsentDialog::closeconsent() { runtime().loadScene(adsService(runtime()).consentReturnScene); }

}  // namespace fd
