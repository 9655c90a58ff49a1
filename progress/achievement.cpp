/*
 * Shows one achievement's state on its list entry and pays out its claim. Both operations arrive
 * by name through invoke and work on the runtime's store, using achinumber as the key. The store
 * decides the state, and the component only mirrors it into the text and button of its child
 * objects. Entries do not follow the store by themselves, so check has to run again after progress
 * changes.
 */
#include "progress/achievement.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "progress/achievement_table.hpp"
#include "progress/garage_feedback.hpp"

namespace fd {
namespace {

void setProgressText(Object& entry, const std::string& text) {
    if (Object* t = entry.child(2))
        if (auto* ui = t->get<UiText>()) ui->text = text;
}

// The button at child 0: its picture, and whether it takes a press.
void setButton(Object& entry, int sprite, bool pressable) {
    Object* b = entry.child(0);
    if (!b) return;
    if (auto* img = b->get<UiImage>()) img->sprite = sprite;
    if (auto* button = b->get<UiButton>()) button->interactable = pressable;
}

}  // namespace

bool Achievement::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"check", &Achievement::check}, {"take", &Achievement::take}});
}

// An entry still in progress gets only its text updated; its button keeps the sprite and
// interactable flag it already had.
void Achievement::check() {
    const AchievementView v = viewAchievement(runtime().store(), achinumber);
    setProgressText(object(), v.text);
    if (v.state == AchievementState::Claimed) setButton(object(), done, false);
    else if (v.state == AchievementState::Claimable) setButton(object(), cash, true);
}

void Achievement::take() {
    const int balance = claimAchievement(runtime().store(), achinumber);
    if (balance < 0) return;  // not claimable: nothing paid, nothing shown
    // From here the claim has succeeded, so the entry is redrawn as done directly, without another
    // check.
    coins = balance;
    setProgressText(object(), "");
    setButton(object(), done, false);
    playTill(scene());
    showBalance(scene(), coins);
}

// Walks the tree with an explicit stack instead of recursion, and never looks at the active flag.
void checkAchievements(Object& root) {
    std::vector<Object*> todo{&root};
    while (!todo.empty()) {
        Object* o = todo.back();
        todo.pop_back();
        if (auto* a = o->get<Achievement>()) a->check();
        for (Object* c : o->children()) todo.push_back(c);
    }
}

}  // namespace fd
