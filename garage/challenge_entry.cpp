/*
 * Keeps one list entry's state and look in step, and starts its race on a click. The list sets the
 * number and `iswon`, then calls check, which picks won, open or locked; markOpen may afterwards
 * lift a locked entry. Both go through show, which paints the object and its children.
 */
#include "garage/challenge_entry.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/race_entries.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// The values index kLooks, so the order here and there must match.
enum Marker { kLocked, kOpen, kWon };

struct Look {
    Color fill;
    Color outline;
    Color marker;
    Color number;
    const char* caption;
};

// Won: solid amber with a dark number; open: dark with an amber edge and
// an amber number; locked: dim grey.
constexpr Look kLooks[] = {
    {{0.09f, 0.09f, 0.11f, 0.92f}, {1, 1, 1, 0.12f}, {0.30f, 0.31f, 0.35f, 1}, {0.45f, 0.46f, 0.50f, 1}, "LOCKED"},
    {{0.10f, 0.12f, 0.17f, 0.95f}, UiImage::kAccent, {0, 0, 0, 0}, UiImage::kAccent, "RACE"},
    {UiImage::kAccent, {1, 0.9f, 0.6f, 1}, {1, 1, 1, 0.9f}, {0.16f, 0.10f, 0.02f, 1}, "WON"},
};

// True for 1, 51, 101 and so on up to 401: (51 - 1) % 50 is 0.
bool firstOfPage(int n) { return n >= 1 && n <= 401 && (n - 1) % 50 == 0; }

}  // namespace

bool ChallengeEntry::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"check", &ChallengeEntry::check}, {"click", &ChallengeEntry::click}});
}

void ChallengeEntry::check() {
    if (iswon == 1) {
        unlocked = 1;
        show(kWon);
    } else if (firstOfPage(challengenumber)) {
        unlocked = 1;
        show(kOpen);
    } else {
        unlocked = 0;
        show(kLocked);
    }
}

void ChallengeEntry::markOpen() {
    unlocked = 1;
    // A won entry keeps its won look.
    if (iswon != 1) show(kOpen);
}

void ChallengeEntry::show(int state) {
    const Look& look = kLooks[state];
    Object& o = object();
    if (auto* img = o.get<UiImage>()) {
        img->color = look.fill;
        img->outlineColor = look.outline;
    }
    // A won challenge stays clickable, so it can be ridden again.
    if (auto* button = o.get<UiButton>()) button->interactable = state != kLocked;
    if (Object* caption = o.child(0))
        if (auto* t = caption->get<UiText>()) {
            t->text = look.caption;
            t->color = look.number;
        }
    if (Object* marker = o.child(1))
        if (auto* img = marker->get<UiImage>()) img->color = look.marker;
    if (Object* number = o.child(2))
        if (auto* t = number->get<UiText>()) t->color = look.number;
}

void ChallengeEntry::click() {
    // Challenge 1 starts even if check has not yet run and `unlocked` is still 0.
    if (unlocked != 1 && challengenumber != 1) return;
    keys::worldCode.set(runtime().store(), challengenumber);
    rideFromGarage(scene(), "Loading track...\n", true);
}

}  // namespace fd
