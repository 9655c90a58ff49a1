/*
 * Repaints the stage markers on the category buttons from each slot's saved condition and fitted
 * stage, then frees or locks the turbo slider to suit the fitted turbo.
 */
#include "shop/part_condition_markers.hpp"

#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/part_stages.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fd {

void showPartConditions(Scene& s, int fittedSprite, int otherSprite) {
    Store& st = s.runtime().store();
    for (int slot = 0; slot < kPartSlots; ++slot) {
        Object* button = s.find(names::partCategoryButton(slot));
        // Leaving here also skips the turbo slider below.
        if (!button) return;
        const Color tint = conditionColor(keys::partCondition(slot).get(st));
        for (int k = 1; k <= kPartStages; ++k) {
            Object* marker = button->child(static_cast<size_t>(k));
            UiImage* img = marker ? marker->get<UiImage>() : nullptr;
            if (!img) return;
            img->sprite = otherSprite;
            img->color = tint;
        }
        // Must follow the loop, which gave this marker otherSprite too; stage 0 is child 1, stage
        // 4 is child 5. The tint stays.
        Object* fitted = button->child(static_cast<size_t>(keys::partInUse(slot).get(st) + 1));
        if (UiImage* img = fitted ? fitted->get<UiImage>() : nullptr) img->sprite = fittedSprite;
    }
    Object* slider = s.find(names::kTurboSlider);
    auto* turbo = slider ? slider->get<UiSlider>() : nullptr;
    if (!turbo) return;
    turbo->interactable = turboSliderUsable(keys::partInUse(kTurboSlot).get(st));
    if (turbo->interactable) return;
    turbo->setValue(1);
    // The same key buyPartStage resets for a low turbo stage.
    keys::tuneSlider(3).set(st, 1.0f);
}

}  // namespace fd
