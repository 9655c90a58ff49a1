/*
 * Settles a pending stage purchase: a yes hands the buying to the stage button in objecktii, while
 * a no, or closing the parts menu, clears the question on all stage buttons. The dialog and the
 * menu stay active and are hidden by position alone.
 */
#include "garage/purchase_confirm.hpp"

#include "engine/scene.hpp"
#include "garage/part_category_button.hpp"
#include "garage/stage_button.hpp"
#include "garage/ui_lookup.hpp"
#include "shop/part_stages.hpp"
#include "state/names.hpp"

namespace fd {

namespace {
constexpr Vec3 kOffScreen{9990, 0, 0};
}

bool PurchaseConfirm::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"pressnow", &PurchaseConfirm::pressnow}, {"cancel", &PurchaseConfirm::cancel}});
}

void PurchaseConfirm::pressnow() {
    if (StageButton* b = objecktii.get()) {
        // The flag is cleared after the purchase, so buyme still runs with the question pending.
        b->buyme();
        b->isserious = false;
    }
    Object* dialog = scene().find(names::kConfirmDialog);
    if (!dialog) return;
    dialog->setLocalPosition(kOffScreen);
}

void PurchaseConfirm::cancel() { withdrawStageQuestions(scene()); }

void withdrawStageQuestions(Scene& s) {
    for (int k = 1; k <= kPartStages; ++k)
        if (auto* b = findOn<StageButton>(s, names::stageButton(k))) b->isserious = false;
    if (Object* dialog = s.find(names::kConfirmDialog)) dialog->setLocalPosition(kOffScreen);
}

void openPartsMenu(Scene& s) {
    Object* menu = s.find(names::kPartsMenu);
    if (!menu) return;
    menu->setLocalPosition({0, 0, 0});
    // Pressing the motor category refills the stage buttons from the store, so they don't keep
    // showing the category of an earlier visit.
    if (auto* motor = findOn<PartCategoryButton>(s, names::partCategoryButton(kMotorSlot))) motor->clickmee();
}

void closePartsMenu(Scene& s) {
    withdrawStageQuestions(s);
    if (Object* menu = s.find(names::kPartsMenu)) menu->setLocalPosition(kOffScreen);
}

}  // namespace fd
