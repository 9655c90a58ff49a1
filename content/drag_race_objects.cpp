#include "content/drag_race_objects.hpp"

#include "engine/scene.hpp"
#include "modes/gamelogic.hpp"
#include "modes/restart.hpp"
#include "platform/audio.hpp"
#include "platform/ui.hpp"

namespace fd {

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kDim{0.78f, 0.80f, 0.86f, 1};
const Color kAmber{1.0f, 0.72f, 0.15f, 1};

Object& text(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size, const char* caption, float font,
             Color c, UiAlign align = UiAlign::Center, bool bold = false) {
    Object& o = uiLabel(s, parent, name, pos, size, caption, font);
    auto* t = o.get<UiText>();
    t->color = c;
    t->align = align;
    t->bold = bold;
    return o;
}

// Two columns: a caption on the left and its value text on the right.
void row(Scene& s, Object& card, const char* caption, const char* valueName, float y) {
    text(s, card, "", {-150, y}, {300, 36}, caption, 26, kDim, UiAlign::Left);
    text(s, card, valueName, {150, y}, {300, 36}, "", 26, kWhite, UiAlign::Right, true);
}

void resultCard(Scene& s, Object& canvas) {
    // Anchored above the in-ride menu's buttons, which the finish brings
    // into view below it.
    Object& anchor = uiObject(s, canvas, "resultanchor", {0, 130}, {10, 10});
    Object& card = uiPanel(s, anchor, "pistekehys", {0, 0}, {700, 420});
    card.setLocalPosition({9990, 0, 0});
    text(s, card, "winner1", {0, 170}, {660, 56}, "YOU WIN!", 48, {0.35f, 0.95f, 0.35f, 1}, UiAlign::Center, true);
    text(s, card, "winner2", {0, 170}, {660, 56}, "YOU LOST", 48, {1.0f, 0.35f, 0.30f, 1}, UiAlign::Center, true);
    row(s, card, "Your time", "mytime1", 115);
    row(s, card, "Finish speed", "mytime2", 80);
    row(s, card, "Reaction", "mytime3", 45);
    row(s, card, "Opponent time", "enemytime1", 10);
    row(s, card, "Opponent speed", "enemytime2", -25);
    text(s, card, "wheeliepoints", {-170, -70}, {320, 32}, "", 22, kDim, UiAlign::Left);
    text(s, card, "driftingpoints", {170, -70}, {320, 32}, "", 22, kDim, UiAlign::Right);
    text(s, card, "startpoints", {-170, -102}, {320, 32}, "", 22, kDim, UiAlign::Left);
    text(s, card, "startpoints2", {170, -102}, {320, 32}, "", 22, kDim, UiAlign::Right);
    text(s, card, "totalpoints", {0, -150}, {660, 48}, "", 38, kAmber, UiAlign::Center, true);
    // The coin badge; its child 0 (the sparkle) shows at the finish.
    Object& coinsImage = uiObject(s, card, "coinsskuva", {-290, -150}, {56, 56});
    auto& disc = coinsImage.add<UiImage>();
    disc.color = kAmber;
    disc.style = UiImageStyle::Round;
    Object& sparkle = uiObject(s, coinsImage, "coinsparkle", {0, 0}, {30, 30});
    sparkle.add<UiImage>().color = {1, 1, 0.8f, 1};
    sparkle.setActive(false);
}

// The race info at the top left: the running time and the opponent's
// reaction, and the distance of this race.
void racePanels(Scene& s, Object& canvas) {
    Object& info = uiPanel(s, canvas, "tekstikehys1", {-470, 300}, {300, 90});
    text(s, info, "timeattacktext", {0, 16}, {280, 40}, "", 34, kWhite, UiAlign::Center, true);
    text(s, info, "enemytime3", {0, -24}, {280, 28}, "", 20, kDim);
    Object& dist = uiPanel(s, canvas, "tekstikehys1b", {-470, 235}, {300, 36});
    text(s, dist, "distancetext", {0, 0}, {280, 30}, "DRAG RACE", 20, kAmber, UiAlign::Center, true);
    uiObject(s, canvas, "startlight", {0, 0}, {10, 10});
}
}  // namespace

void buildDragRaceObjects(Scene& s) {
    Object* existing = s.find("gamelogic");
    Object& g = existing ? *existing : s.create("gamelogic");
    g.add<AudioSource>("startsound1");
    g.add<gamelogic>();
    Object* canvas = s.find("Canvas");
    if (!canvas) return;
    racePanels(s, *canvas);
    resultCard(s, *canvas);
    if (Object* r = s.find("restartmenu")) r->add<restart>();
}

}  // namespace fd
