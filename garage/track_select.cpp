/*
 * Handles the press on a track button, either buying the track or saving its world code as the
 * next ride. onStart reads the ownership record and dresses the button as bought, and click relies
 * on the unlocked field set there. Both paths of click that save a code also set the time scale
 * back to 1.
 */
#include "garage/track_select.hpp"

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

constexpr Vec3 kPriceTagAway{9999, 9999, 9999};
// A player who has spent more double-coin offers than a day allows gets
// back to eight whenever a track button is pressed.
constexpr int kDoubleCoinsCeiling = 9, kDoubleCoinsReset = 8;

UiText* textOf(Object* o) { return o ? o->get<UiText>() : nullptr; }

}  // namespace

bool TrackButton::invoke(std::string_view op) { return dispatchOperation(*this, op, {{"click", &TrackButton::click}}); }

void TrackButton::onStart() {
    const Store& st = runtime().store();
    // Without a saved record the value already in unlocked stands; track 0 has no record to look
    // up.
    if (maanumero > 0 && keys::trackBought(maanumero).present(st)) unlocked = keys::trackBought(maanumero).get(st);
    if (unlocked == 1) showBought();
}

void TrackButton::showBought() {
    Object& o = object();
    if (UiText* caption = textOf(o.child(0))) caption->text = "Select";
    if (Object* tag = o.child(1)) tag->setLocalPosition(kPriceTagAway);
    if (UiText* note = textOf(o.child(2))) note->text.clear();
}

void TrackButton::click() {
    Runtime& rt = runtime();
    Store& st = rt.store();
    if (keys::doubleCoinsWatched.get(st) > kDoubleCoinsCeiling) keys::doubleCoinsWatched.set(st, kDoubleCoinsReset);
    if (maanumero != 0 && unlocked != 1) {
        const int c = keys::coins.get(st);
        // With a price of 10000, a balance of 9999 stops here with no purchase saved, while 12000
        // goes on and leaves 2000.
        if (c < prize) return;
        coinsis = c - prize;
        {
            // Holds the payment, the chosen track and the ownership mark together as one batch,
            // closed at the end of this block before the garage scene loads.
            Store::Batch buy(st);
            keys::coins.set(st, coinsis);
            keys::worldCode.set(st, maanumero);
            keys::trackBought(maanumero).set(st, 1);
        }
        unlocked = 1;
        rt.time().timeScale = 1;
        rt.loadScene(scenes::kGarage);
        return;
    }
    keys::worldCode.set(st, maanumero);
    rt.time().timeScale = 1;
    // The choice is saved either way; the garage loads only when the rider exists and hangs under
    // a parent object.
    if (Object* rider = scene().find(names::kRider); rider && rider->parent()) rt.loadScene(scenes::kGarage);
}

}  // namespace fd
