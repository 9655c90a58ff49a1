/*
 * A press reads the slot's fitted stage and condition from the store, passes them to the five
 * stage buttons found by name, and then has each button check itself against the slot.
 */
#include "garage/part_category_button.hpp"

#include "engine/runtime.hpp"
#include "garage/stage_button.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/part_stages.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {

bool PartCategoryButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"clickmee", &PartCategoryButton::clickmee}});
}

void PartCategoryButton::clickmee() {
    Scene& s = scene();
    const Store& st = runtime().store();
    partinuse = keys::partInUse(typenumber).get(st);
    partcondition = static_cast<float>(keys::partCondition(typenumber).get(st));
    auto* stock = findOn<UiText>(s, names::kStockStageText);
    if (!stock) return;
    stock->text = stockStageText(typenumber);
    StageButton* buttons[kPartStages] = {};
    // Finds all the buttons before changing one, so a missing button leaves the marks whole
    // instead of half updated. Names count from 1 and stages from 0: stage 2 is button 3.
    for (int k = 0; k < kPartStages; ++k) {
        buttons[k] = findOn<StageButton>(s, names::stageButton(k + 1));
        if (!buttons[k]) return;
    }
    // A stage outside 0..4 marks no button: they keep what they had.
    if (partinuse >= 0 && partinuse < kPartStages) {
        for (int k = 0; k < kPartStages; ++k) {
            if (k == partinuse) {
                buttons[k]->inusenow();
                buttons[k]->condition = partcondition;
            } else {
                buttons[k]->notinusenow();
            }
        }
    }
    // Comes after the marking, and runs for a stage outside the range too.
    for (StageButton* b : buttons) b->checkme(typenumber);
}

}  // namespace fd
