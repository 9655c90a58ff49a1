/*
 * Runs the scrolling achievement list as a window of kVisibleRows rows starting at `first`.
 * Opening it moves the panel into view, refreshes the entries from the store and lays the rows
 * out; closing only moves it far aside. Scrolling by button or wheel changes `first` and leaves it
 * to layout to bring the index back into range. The position of the panel is itself the open flag,
 * so no separate state is kept.
 */
#include "progress/achievement_list_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/controls.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/achievement.hpp"
#include "progress/achievement_table.hpp"

namespace fd {

bool AchievementListView::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"openlist", &AchievementListView::openlist},
                              {"closelist", &AchievementListView::closelist},
                              {"scrollup", &AchievementListView::scrollup},
                              {"scrolldown", &AchievementListView::scrolldown}});
}

void showClaimCaption(Object& entry) {
    const auto* a = entry.get<Achievement>();
    Object* button = entry.child(0);
    // Each link of the path is tested, so a row without an Achievement, a button or a caption is
    // passed over.
    UiText* t = a && button && button->child(0) ? button->child(0)->get<UiText>() : nullptr;
    if (!t) return;
    switch (viewAchievement(a->runtime().store(), a->achinumber).state) {
        case AchievementState::Claimed:
            t->text = "\u2713 CLAIMED";
            t->color = {1, 1, 1, 1};
            break;
        case AchievementState::Claimable:
            t->text = "CLAIM";
            t->color = {0.08f, 0.06f, 0.02f, 1};
            break;
        case AchievementState::InProgress:
            t->text = "+50 000";
            t->color = {0.62f, 0.66f, 0.74f, 1};
            break;
    }
}

// The entries update their own text and button first, then the captions are set from the same
// store state. Rows scrolled out of view are included, so scrolling needs only layout.
void AchievementListView::refresh() {
    if (!rows) return;
    checkAchievements(*rows);
    for (Object* row : rows->children()) showClaimCaption(*row);
}

void AchievementListView::layout() {
    if (!rows) return;
    const int count = static_cast<int>(rows->children().size());
    // The last page stays full: with 54 rows, `first` stops at 54 - kVisibleRows. A list shorter
    // than one page gives a negative difference, which max turns into 0.
    first = std::clamp(first, 0, std::max(0, count - kVisibleRows));
    for (int i = 0; i < count; ++i) {
        Object* row = rows->child(static_cast<size_t>(i));
        const bool shown = i >= first && i < first + kVisibleRows;
        row->setActive(shown);
        // Shown rows are placed by their distance from `first`, so the top one sits at kFirstRowY
        // and each next one kRowPitch lower.
        if (shown) row->setLocalPosition({0, kFirstRowY - kRowPitch * static_cast<float>(i - first), 0});
    }
    if (positionText)
        if (auto* t = positionText->get<UiText>())
            t->text = std::to_string(first + 1) + "-" + std::to_string(std::min(first + kVisibleRows, count)) +
                      " of " + std::to_string(count);
}

void AchievementListView::openlist() {
    object().setLocalPosition({0, 0, 0});
    object().setLastSibling();
    refresh();
    layout();
}

// The object stays active and keeps receiving updates. The offset must remain beyond the 9000 that
// isOpen tests, or the closed list would still answer the wheel.
void AchievementListView::closelist() { object().setLocalPosition({9990, 0, 0}); }

bool AchievementListView::isOpen() const { return std::fabs(object().localPosition().x) < 9000; }

// May step below zero; layout clamps it before it is used.
void AchievementListView::scrollup() {
    first -= kVisibleRows;
    layout();
}

void AchievementListView::scrolldown() {
    first += kVisibleRows;
    layout();
}

void AchievementListView::onUpdate(float) {
    const float wheel = runtime().controls().wheel();
    if (wheel == 0 || !isOpen()) return;
    // A row a notch; a part of a notch (a touchpad) still moves one.
    const int notches = std::max(1, static_cast<int>(std::lround(std::fabs(wheel))));
    // A positive wheel moves towards the start of the list.
    first -= wheel > 0 ? notches : -notches;
    layout();
}

}  // namespace fd
