/*
 * Registers builders for the ride's popups: two loading overlays, a floating text, a hint panel
 * and an explosion. Each builder makes a root with its parts and returns it. The last three carry
 * a CoinEffect, which limits how long they last, while the overlays have none and stay until
 * something removes them.
 */
#include "content/ride_popups.hpp"

#include "engine/runtime.hpp"
#include "garage/explosion_burst.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "progress/coin_effect.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// A full-screen dark overlay with a large text in the middle; the second
// kind carries an amber band under the text.
Object& loadingOverlay(Scene& s, bool band) {
    // The root has the same name as its template, so either overlay can also be found by that
    // name.
    Object& root = s.create(band ? "loadingicon2" : "loadingicon");
    root.add<UiRect>(1280, 720);
    root.add<UiImage>(Color{0.03f, 0.04f, 0.06f, 0.92f});
    Object& text = s.create("loadingtext", &root);
    text.add<UiRect>(1000, 300);
    auto& t = text.add<UiText>("Loading...", 56);
    t.bold = true;
    if (band) {
        Object& b = s.create("band", &root);
        b.setLocalPosition({0, -170, 0});
        b.add<UiRect>(520, 14);
        b.add<UiImage>(UiImage::kAccent, UiImageStyle::Panel).cornerRadius = 7;
    }
    return root;
}

Object& floatingText(Scene& s) {
    Object& root = s.create("cointext");
    root.add<UiRect>(900, 160);
    // Empty on purpose: whoever spawns the popup writes the text.
    auto& t = root.add<UiText>("", 44);
    t.bold = true;
    t.color = UiImage::kAccent;
    root.add<CoinEffect>();
    return root;
}

Object& hintPanel(Scene& s) {
    Object& root = s.create("hintpanel");
    root.add<UiRect>(560, 230);
    auto& img = root.add<UiImage>(UiImage::kPanelFill, UiImageStyle::Panel);
    img.raycastTarget = false;
    Object& text = s.create("hinttext", &root);
    text.add<UiRect>(520, 200);
    text.add<UiText>("", 34);
    // A longer stay than the explosion's: if 150 there is three seconds, 250 is five.
    root.add<CoinEffect>().maxtime = 250;
    return root;
}

// A burst of fire and smoke with a bang; gone after three seconds.
Object& explosion(Scene& s) {
    Object& root = s.create(names::kExplosion);
    root.add<ParticleEmitter>(ParticlePreset::Explosion, 7);
    root.add<ExplosionBurst>();
    auto& bang = root.add<AudioSource>("explosion");
    // The bang needs no call from outside; it plays as the object starts.
    bang.playOnStart = true;
    root.add<CoinEffect>().maxtime = 150;
    return root;
}

}  // namespace

// Call this before a popup is asked for by name. The two overlays share one builder and differ in
// the band flag.
void registerRidePopupTemplates(Runtime& rt) {
    rt.registerTemplate("loadingicon", [](Scene& s) -> Object& { return loadingOverlay(s, false); });
    rt.registerTemplate("loadingicon2", [](Scene& s) -> Object& { return loadingOverlay(s, true); });
    rt.registerTemplate(names::kCoinEffect, [](Scene& s) -> Object& { return floatingText(s); });
    rt.registerTemplate(names::kCoinEffect2, [](Scene& s) -> Object& { return hintPanel(s); });
    rt.registerTemplate(names::kExplosion, [](Scene& s) -> Object& { return explosion(s); });
}

}  // namespace fd
