/*
 * Shows the challenge menu one page at a time, using a single set of row objects. A page button
 * works out the first challenge and openLevelPage fills the rows from the save store before moving
 * the menu into view. Closing moves it away again instead of destroying it, so the next opening
 * finds the same rows to refill.
 */
#include "garage/challenge_list.hpp"

#include <algorithm>
#include <string>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/challenge_entry.hpp"
#include "garage/race_entries.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {

// With 50 to a page, 50 gives page 0 and 51 gives page 1; numbers past either end land on the
// nearest page.
int challenges::pageOf(int n) { return std::clamp((n - 1) / kPerPage, 0, kPages - 1); }

namespace {

constexpr Vec3 kOutOfView{9990, 0, 0};

UiText* textOf(Object* o) { return o ? o->get<UiText>() : nullptr; }

// Compares the distance labels of the page's first and last challenge only, and names both when
// they differ.
std::string pageTitle(int first) {
    const int last = first + challenges::kPerPage - 1;
    std::string distance = distanceClass(first).label;
    if (distanceClass(last).label != distance) distance += " / " + std::string(distanceClass(last).label);
    return "CHALLENGES " + std::to_string(first) + "-" + std::to_string(last) + "  \xC2\xB7  " + distance;
}

// The tab of the page shown is amber, the others dark.
void markTab(Scene& s, int page) {
    for (int p = 0; p < challenges::kPages; ++p) {
        Object* tab = s.find(names::levelPageTab(p));
        if (!tab) continue;
        const bool on = p == page;
        if (auto* img = tab->get<UiImage>()) img->color = on ? UiImage::kAccent : Color{0.10f, 0.12f, 0.17f, 0.92f};
        if (UiText* t = textOf(tab->child(0))) t->color = on ? Color{0.08f, 0.06f, 0.02f, 1} : Color{1, 1, 1, 1};
    }
}

}  // namespace

void fillLevelPage(Scene& s, int first) {
    Object* list = s.find(names::kLevelList);
    if (!list) return;
    const Store& st = s.runtime().store();
    int won = 0;
    for (int r = 0; r < challenges::kPerPage; ++r) {
        Object* row = list->child(static_cast<size_t>(r));
        // A missing row or entry abandons the fill, so the title, count and tabs keep their
        // earlier text and colours.
        if (!row) return;
        auto* entry = row->get<ChallengeEntry>();
        if (!entry) return;
        // Rows are numbered within the page: challenge 51 shows 1, while its entry carries 51.
        if (UiText* number = textOf(row->child(2))) number->text = std::to_string(r + 1);
        const int n = first + r;
        entry->challengenumber = n;
        // The row may still hold another page's result, so it is reset to unwon and checked before
        // the store is consulted.
        entry->iswon = 0;
        entry->check();
        // Won is tested before open, so a challenge with both keys set counts as won.
        if (keys::challengeWon(n).get(st) == 1) {
            entry->iswon = 1;
            entry->check();
            ++won;
        } else if (keys::challengeOpen(n).get(st) == 1) {
            entry->markOpen();
        }
    }
    if (UiText* title = textOf(s.find(names::kLevelPageTitle))) title->text = pageTitle(first);
    if (UiText* count = textOf(s.find(names::kLevelPageCount)))
        count->text = std::to_string(won) + " / " + std::to_string(challenges::kPerPage) + " won";
    markTab(s, challenges::pageOf(first));
}

void openLevelPage(Scene& s, int first) {
    Object* menu = s.find(names::kLevelMenu);
    if (!menu) return;
    if (Object* c = menu->child(0)) c->setActive(true);
    fillLevelPage(s, first);
    menu->setLocalPosition({0, 0, 0});
}

void closeLevelMenu(Scene& s) {
    if (Object* menu = s.find(names::kLevelMenu)) menu->setLocalPosition(kOutOfView);
    // The opponent preview is removed from the scene outright, not moved away with the menu.
    if (Object* preview = s.find(names::kOpponentPreview)) s.remove(preview);
}

bool LevelPageButton::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"showpage", &LevelPageButton::showpage}, {"closepage", &LevelPageButton::closepage}});
}

void LevelPageButton::showpage() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
    // A `firstlevel` of 0 or less opens the page holding the player's next challenge, worked out
    // from the store at each press.
    const int first =
        firstlevel > 0 ? firstlevel : challenges::firstOfPage(challenges::pageOf(nextChallenge(runtime().store())));
    openLevelPage(scene(), first);
}

void LevelPageButton::closepage() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
    closeLevelMenu(scene());
}

}  // namespace fd
