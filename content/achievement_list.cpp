#include "content/achievement_list.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/coin_offers.hpp"
#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "platform/ui.hpp"
#include "progress/achievement.hpp"
#include "progress/achievement_list_view.hpp"
#include "progress/achievement_table.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

// The pictures of the window: the round badge behind each icon (tinted
// per statistic) and the three looks of a row's button: a dark pill while
// the goal is not reached, amber to claim, green once claimed.
namespace fd::achievement_sprites {
namespace {

struct Rgb {
    float r, g, b;
};

// A shape drawn by its signed distance (negative inside), a pixel of soft
// edge, with a ring of `ring` colour `edgeWidth` pixels inside its rim.
template <class Distance>
int paint(const char* name, int w, int h, Rgb fill, Rgb ring, float edgeWidth, Distance distance) {
    if (int id = uiFindSprite(name)) return id;
    // Drawn the first time the list is looked at: a run that never shows
    // it (headless) never paints it.
    return uiRegisterSpriteDrawnLater(name, w, h, [w, h, fill, ring, edgeWidth, distance](std::vector<unsigned char>& px) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                const float band = std::clamp(d + edgeWidth + 0.5f, 0.0f, 1.0f);
                unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
                // A little light from the top: the upper half a shade brighter.
                const float shade = 1.0f + 0.12f * (0.5f - static_cast<float>(y) / static_cast<float>(h));
                auto channel = [&](float f, float rg) {
                    return static_cast<unsigned char>(std::clamp((f + (rg - f) * band) * shade, 0.0f, 1.0f) * 255);
                };
                p[0] = channel(fill.r, ring.r);
                p[1] = channel(fill.g, ring.g);
                p[2] = channel(fill.b, ring.b);
                p[3] = static_cast<unsigned char>(cover * 255);
            }
        }
    });
}

constexpr int kPillW = 170, kPillH = 56;
constexpr float kPillR = kPillH / 2.0f;

int pill(const char* name, Rgb fill, Rgb ring) {
    return paint(name, kPillW, kPillH, fill, ring, 3, [](float x, float y) {
        const float cx = std::clamp(x, kPillR, kPillW - kPillR);
        return std::hypot(x - cx, y - kPillR) - (kPillR - 1);
    });
}

}  // namespace

constexpr int kBadgeSize = 64;

int badge() {
    return paint("achibadge", kBadgeSize, kBadgeSize, {0.92f, 0.92f, 0.92f}, {1, 1, 1}, 4, [](float x, float y) {
        constexpr float c = kBadgeSize / 2.0f;
        return std::hypot(x - c, y - c) - (c - 1);
    });
}

int locked() { return pill("achilocked", {0.16f, 0.18f, 0.23f}, {0.36f, 0.39f, 0.46f}); }
int claimable() { return pill("achicash", {1.0f, 0.72f, 0.12f}, {1.0f, 0.88f, 0.5f}); }
int claimed() { return pill("achidone", {0.16f, 0.52f, 0.28f}, {0.42f, 0.78f, 0.5f}); }

}  // namespace fd::achievement_sprites

namespace fd {
namespace {

using namespace menu_style;
using hud::label;

// How each statistic's entries are named and drawn.
struct StatisticLook {
    const char* title;   // with %s for the goal
    const char* detail;
    const char* tag;     // the icon's letters
    Color tint;
};

const StatisticLook& lookOf(Statistic s) {
    static const StatisticLook looks[] = {
        {"Wheelie of % m", "One wheelie, front wheel up all the way", "WH", {1.0f, 0.62f, 0.16f, 1}},
        {"% m of wheelies in a ride", "Every wheelie of one ride added up", "RW", {0.98f, 0.48f, 0.2f, 1}},
        {"% m of wheelies in all", "Every wheelie of every ride", "TW", {0.95f, 0.78f, 0.25f, 1}},
        {"% stunts", "Flips, donuts and wheelies of 10 m or more", "ST", {0.82f, 0.42f, 0.95f, 1}},
        {"% flips", "Full turns of the moped, nose over tail", "FL", {0.36f, 0.62f, 1.0f, 1}},
        {"% donuts", "Full turns on the spot, below 30 km/h", "DO", {0.3f, 0.82f, 0.78f, 1}},
        {"% loops", "Round a loop track", "LP", {0.5f, 0.56f, 0.95f, 1}},
        {"Open % challenges", "Win a challenge to open the next one", "CH", {0.95f, 0.36f, 0.36f, 1}},
        {"Buy % upgrades", "Upgrade levels bought in the garage", "UP", {0.45f, 0.82f, 0.4f, 1}},
        {"Unlock % mopeds", "Mopeds unlocked for coins", "MO", {0.62f, 0.78f, 0.3f, 1}},
        {"Watch % videos", "Reward videos watched", "TV", {0.7f, 0.7f, 0.74f, 1}},
        {"Drive % laps", "Laps of the time attack circuit", "LAP", {0.35f, 0.75f, 0.95f, 1}},
        {"Wheelie at % km/h", "Top speed with the front wheel up", "KMH", {1.0f, 0.4f, 0.25f, 1}},
        {"Knock down % pins", "Bowling pins hit on the road", "BW", {0.92f, 0.9f, 0.85f, 1}},
    };
    return looks[static_cast<int>(s)];
}

// The row's title and its line under it for achievement n (1..54).
struct AchievementTitle {
    std::string title;
    std::string detail;
};

AchievementTitle achievementTitle(int n) {
    const AchievementGoal& goal = achievementGoal(n);
    const StatisticLook& look = lookOf(goal.statistic);
    std::string title = look.title;
    const size_t at = title.find('%');
    title.replace(at, 1, coinText(goal.goal));
    return {title, look.detail};
}

// A row: the button (child 0), the icon (child 1), the progress text
// (child 2), then the title and its line.
void buildRow(Scene& s, Object& rows, int n) {
    Object& row = uiObject(s, rows, "achi" + std::to_string(n), {0, 0}, {880, 70});
    row.add<UiImage>(kCardFill, UiImageStyle::Panel).raycastTarget = false;

    Achievement& entry = row.add<Achievement>();
    entry.achinumber = n;
    entry.done = achievement_sprites::claimed();
    entry.cash = achievement_sprites::claimable();

    Object& button = uiButton(s, row, "achibutton" + std::to_string(n), {335, 0}, {170, 56}, "+50 000", &row, "take");
    UiImage& img = *button.get<UiImage>();
    img.style = UiImageStyle::Plain;
    img.color = kWhite;
    img.sprite = achievement_sprites::locked();
    button.get<UiButton>()->interactable = false;
    hud::text(*button.child(0)).fontSize = 20;
    // The caption follows the state the press leaves.
    button.get<UiButton>()->onPress = [&row] { showClaimCaption(row); };

    const AchievementGoal& goal = achievementGoal(n);
    const StatisticLook& look = lookOf(goal.statistic);
    Object& icon = hud::image(s, row, "achiicon" + std::to_string(n), {-400, 0}, {58, 58}, look.tint,
                              UiImageStyle::Plain);
    icon.get<UiImage>()->sprite = achievement_sprites::badge();
    UiText& tag = hud::text(label(s, icon, "achitag" + std::to_string(n), {0, 0}, {58, 58}, look.tag, 19, true, {0.1f, 0.08f, 0.06f, 1}));
    tag.outline = false;

    label(s, row, "achiprogress" + std::to_string(n), {175, 0}, {140, 40}, "", 24, true, kAmber).get<UiText>()->align =
        UiAlign::Right;
    const AchievementTitle t = achievementTitle(n);
    label(s, row, "achititle" + std::to_string(n), {-125, 13}, {470, 32}, t.title, 24, true, kWhite).get<UiText>()->align = UiAlign::Left;
    label(s, row, "achidetail" + std::to_string(n), {-125, -16}, {470, 26}, t.detail, 17, false, kDim).get<UiText>()->align =
        UiAlign::Left;
}

}  // namespace

Object& buildAchievementList(Scene& s, Object& canvas) {
    // The whole screen dimmed and taking the touches while the window is up.
    Object& list = uiObject(s, canvas, names::kAchievementList, {0, 0}, {1280, 720});
    list.setLocalPosition(kOutOfView);
    list.add<UiImage>(Color{0, 0, 0, 0.55f});
    Object& window = uiPanel(s, list, "achievementwindow", {0, -8}, {960, 640});
    window.get<UiImage>()->color = {0.04f, 0.05f, 0.08f, 0.97f};
    window.get<UiImage>()->outlineColor = {1, 0.72f, 0.12f, 0.9f};
    label(s, window, "achievementtitle", {-180, 272}, {560, 48}, "ACHIEVEMENTS", 36, true, kAmber).get<UiText>()->align =
        UiAlign::Left;
    label(s, window, "achievementnote", {-180, 238}, {560, 28}, "Each pays 50 000 coins once", 19, false, kDim)
        .get<UiText>()
        ->align = UiAlign::Left;

    Object& rows = uiObject(s, window, "achievementrows", {0, 0}, {880, 480});
    for (int n = 1; n <= kAchievementCount; ++n) buildRow(s, rows, n);

    auto& view = list.add<AchievementListView>();
    view.rows = &rows;
    view.positionText = &label(s, window, "achievementposition", {250, 262}, {200, 30}, "", 20, true, kHint);
    quietButton(s, window, "achievementsup", {-130, -282}, {150, 52}, "\u2191 Up", &list, "scrollup");
    quietButton(s, window, "achievementsdown", {40, -282}, {150, 52}, "\u2193 Down", &list, "scrolldown");
    uiButton(s, window, "achievementclose", {340, -282}, {200, 56}, "Close", &list, "closelist");
    view.layout();
    for (Object* row : rows.children()) showClaimCaption(*row);
    return list;
}

}  // namespace fd
