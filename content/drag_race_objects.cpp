#include "content/drag_race_objects.hpp"

#include "content/time_slip_window.hpp"

#include "content/menu_style.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "modes/drag_race.hpp"
#include "modes/race_restart.hpp"
#include "modes/run_ghost.hpp"
#include "state/ghost_race.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "ride/loading_cover.hpp"
#include "state/names.hpp"
#include "state/worlds.hpp"

namespace fd {

namespace {

using menu_style::styledLabel;
const Color kCardWhite{1, 1, 1, 1};
const Color kCardDim{0.78f, 0.80f, 0.86f, 1};
const Color kCardAmber{1.0f, 0.72f, 0.15f, 1};

// A caption and its value text, side by side in a column of the card.
void row(Scene& s, Object& card, const char* caption, const char* valueName, float x, float y) {
    styledLabel(s, card, "", {x - 95, y}, {190, 30}, caption, 22, kCardDim, UiAlign::Left);
    // A text the HUD already has under this name (the finish speed) moves
    // onto the card, so that everyone who writes it by name writes here.
    if (Object* existing = s.find(valueName); existing && existing->get<UiText>()) {
        existing->setParent(&card, false);
        existing->setLocalPosition({x + 95, y, 0});
        if (auto* r = existing->get<UiRect>()) {
            r->width = 190;
            r->height = 30;
        }
        UiText& t = *existing->get<UiText>();
        t.fontSize = 24;
        t.color = kCardWhite;
        t.align = UiAlign::Right;
        t.bold = true;
        return;
    }
    styledLabel(s, card, valueName, {x + 95, y}, {190, 30}, "", 24, kCardWhite, UiAlign::Right, true);
}

void resultCard(Scene& s, Object& canvas) {
    // The top of the screen, clear above the in-ride menu's buttons that the
    // finish brings into view; drawn over the menu's own panel and opaque,
    // so the menu's title does not show through it.
    Object& anchor = uiObject(s, canvas, "resultanchor", {0, 215}, {10, 10});
    Object& card = uiPanel(s, anchor, names::kScoreFrame, {0, 0}, {800, 270});
    card.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 1};
    card.setLocalPosition({9990, 0, 0});
    styledLabel(s, card, names::kWinner1, {0, 102}, {760, 52}, "YOU WIN!", 44, {0.35f, 0.95f, 0.35f, 1}, UiAlign::Center, true);
    styledLabel(s, card, names::kWinner2, {0, 102}, {760, 52}, "YOU LOST", 44, {1.0f, 0.35f, 0.30f, 1}, UiAlign::Center, true);
    row(s, card, "Your time", names::kPlayerTime, -195, 62);
    row(s, card, "Reaction", names::kPlayerReaction, -195, 32);
    row(s, card, "Finish speed", names::kFinishSpeed, -195, 2);
    row(s, card, "Opponent", names::kOpponentTime, 195, 62);
    row(s, card, "Opp. speed", names::kOpponentSpeed, 195, 32);
    styledLabel(s, card, names::kWheelieBonus, {-195, -40}, {380, 26}, "", 20, kCardDim, UiAlign::Left);
    styledLabel(s, card, names::kDriftBonus, {195, -40}, {380, 26}, "", 20, kCardDim, UiAlign::Right);
    styledLabel(s, card, names::kReactionBonus, {-195, -66}, {380, 26}, "", 20, kCardDim, UiAlign::Left);
    styledLabel(s, card, names::kWarmUpBonus, {195, -66}, {380, 26}, "", 20, kCardDim, UiAlign::Right);
    styledLabel(s, card, names::kTotalPoints, {20, -112}, {600, 44}, "", 34, kCardAmber, UiAlign::Center, true);
    // The coin badge; its child 0 (the sparkle) shows at the finish.
    Object& coinsImage = uiObject(s, card, names::kCoinPicture, {-200, -112}, {44, 44});
    auto& disc = coinsImage.add<UiImage>();
    disc.color = kCardAmber;
    disc.style = UiImageStyle::Round;
    Object& sparkle = uiObject(s, coinsImage, "coinsparkle", {0, 0}, {22, 22});
    auto& glint = sparkle.add<UiImage>();
    glint.color = {1, 1, 0.8f, 1};
    glint.style = UiImageStyle::Round;
    sparkle.setActive(false);
}

// The race info at the top left: the running time and the opponent's
// reaction, and the distance of this race.
void racePanels(Scene& s, Object& canvas) {
    Object& info = uiPanel(s, canvas, names::kTextFrame, {-400, 300}, {290, 90});
    styledLabel(s, info, names::kLapTime, {0, 16}, {280, 40}, "", 34, kCardWhite, UiAlign::Center, true);
    // The opponent's reaction time, shown before the start, says what it is.
    styledLabel(s, info, "opponentreactioncaption", {-62, -24}, {150, 28}, "OPPONENT REACTION", 13, kCardDim, UiAlign::Right);
    styledLabel(s, info, names::kOpponentReaction, {72, -24}, {110, 28}, "", 20, kCardDim, UiAlign::Left);
    Object& dist = uiPanel(s, canvas, names::kTextFrameB, {-400, 235}, {290, 36});
    const int w = keys::worldCode.get(s.runtime().store());
    std::string label = distanceClass(w).label;
    if (w >= 1 && w <= 400) label += "  -  CHALLENGE " + std::to_string(w);
    styledLabel(s, dist, "distancetext", {0, 0}, {280, 30}, label.c_str(), 16, kCardAmber, UiAlign::Center, true);
    uiObject(s, canvas, names::kStartLights, {0, 0}, {10, 10});
}
}  // namespace

void buildDragRaceObjects(Scene& s) {
    Object* existing = s.find(names::kRace);
    Object& g = existing ? *existing : s.create(names::kRace);
    g.add<AudioSource>("startsound1");
    g.add<DragRace>();
    Object* canvas = s.find(names::kCanvas);
    if (!canvas) return;
    racePanels(s, *canvas);
    // The prompt draws over the race's panels (it must never be cut by
    // them) and under the result card.
    if (Object* prompt = s.find(names::kPromptText)) prompt->setLastSibling();
    resultCard(s, *canvas);
    if (Object* card = s.findIncludingInactive(names::kScoreFrame)) buildTimeSlip(s, *canvas, *card);
    // The help panel opens over the race's panels and prompt, and the
    // loading cover lies over everything: drawn last, in that order.
    for (const char* top : {names::kHelpPanel, LoadingCover::kObjectName})
        if (Object* o = s.find(top)) o->setLastSibling();
    if (Object* r = s.find(names::kRestartMenu)) r->add<RaceRestart>();
    // "Race my best": the best mile run's ghost in the other lane.
    if (auto* ghost = s.runtime().service<GhostRaceRequest>(); ghost && ghost->on)
        s.create(RunGhost::kObjectName).add<RunGhost>();
}

}  // namespace fd
