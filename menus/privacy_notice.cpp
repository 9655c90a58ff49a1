/*
 * Handles the privacy notice's two buttons, reached by name through invoke.
 */
#include "menus/privacy_notice.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/ui_lookup.hpp"
#include "state/names.hpp"

namespace fd {

bool PrivacyNotice::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"openprivacyy", &PrivacyNotice::openprivacyy}, {"closeprivacy", &PrivacyNotice::closeprivacy}});
}

void PrivacyNotice::openprivacyy() {
    if (!address.empty()) runtime().openUrl(address);
}

void PrivacyNotice::closeprivacy() {
    // Without the assembly the player setup is skipped, but the notice still goes.
    if (auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly)) spawn->newplayergarage();
    // Comes last because it removes the object this component sits on.
    scene().remove(&object());
}

}  // namespace fd
