// The paint window over the garage, in the house style: a dark rounded
// panel on the right (the moped stays in view on the left), amber for what
// can be pressed. Metallic paints' buttons carry a light stripe.
#include "content/paint_menu.hpp"

#include <string>

#include "content/paint_palette.hpp"
#include "engine/scene.hpp"
#include "garage/paint_shop.hpp"
#include "menus/options_button.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// Far outside the 1280 pixel wide reference screen, so the window exists and can be found by name
// while nothing of it shows.
constexpr Vec3 kPaintOutOfView{9990, 150, 0};
constexpr Color kPaintDim{0.72f, 0.75f, 0.82f, 1};
constexpr int kColumns = 8;
// The pitch leaves 6 pixels between buttons. Eight columns take 7 * 52 + 46 = 410 of the panel's
// 470.
constexpr float kSwatch = 46, kPitch = 52;

UiText& caption(Object& button) { return *button.child(0)->get<UiText>(); }

void buildAreaButtons(Scene& s, Object& panel, Object& shop) {
    struct Area {
        const char* name;
        const char* caption;
        const char* op;
    } const areas[] = {{"selectbodypaint", "Body", "isbody"},
                       {"selectvanne1paint", "Rear rim", "isrim1"},
                       {"selectvanne2paint", "Front rim", "isrim2"},
                       {"selectchassispaint", "Chassis", "ischassis"}};
    float x = -165;
    for (const Area& a : areas) {
        Object& b = uiButton(s, panel, a.name, {x, 128}, {104, 44}, a.caption, &shop, a.op);
        // Comparing the pointers is enough, since both come from this table: the first entry,
        // Body, starts white as the chosen area and the others start grey.
        b.get<UiImage>()->color = a.op == areas[0].op ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
        caption(b).fontSize = 19;
        x += 110;
    }
}

void buildPalette(Scene& s, Object& panel, Object& shop) {
    const PaintPalette& palette = gamePalette();
    // Rounds up so that a part row counts as a row: 9 paints give (9 + 7) / 8 = 2.
    const int rows = (static_cast<int>(palette.size()) + kColumns - 1) / kColumns;
    const float top = 76, left = -kPitch * (kColumns - 1) / 2;
    for (const Paint& p : palette) {
        // Paint numbers start at 1 and grid places at 0. Paint 10 has i = 9, so column 1 of row 1,
        // at x -182 + 52 = -130 and y 76 - 52 = 24.
        const int i = p.number - 1;
        const Vec2 at{left + kPitch * float(i % kColumns), top - kPitch * float(i / kColumns)};
        // The paint number goes into both the name and the operation, and the shop gets it back as
        // the text after "paintnow".
        Object& b = uiButton(s, panel, "palettebutton" + std::to_string(p.number), at, {kSwatch, kSwatch}, "", &shop,
                             "paintnow " + std::to_string(p.number));
        auto& img = *b.get<UiImage>();
        img.color = p.colour;
        img.cornerRadius = 10;
        img.outlineColor = {1, 1, 1, 0.35f};
        if (p.finish == PaintFinish::Metallic) {
            Object& shine = uiObject(s, b, "shine", {0, 12}, {kSwatch - 14, 6});
            auto& band = shine.add<UiImage>(Color{1, 1, 1, 0.55f}, UiImageStyle::Round);
            // The stripe lies over the button, so it must let the touch through to it.
            band.raycastTarget = false;
        }
    }
    // The texts follow the last row: three rows put the name at 76 - 156 + 14 = -66 and the legend
    // 22 lower.
    const float below = top - kPitch * float(rows) + 14;
    uiLabel(s, panel, kPaintNameText, {0, below}, {420, 24}, "Pick an area, then a paint", 20)
        .get<UiText>()->color = UiImage::kAccent;
    uiLabel(s, panel, "paintlegend", {0, below - 22}, {420, 20}, "Striped buttons: metallic. Plain: matt.", 16)
        .get<UiText>()->color = kPaintDim;
}

}  // namespace

PaintShop& addPaintShop(Object& o) {
    auto& shop = o.add<PaintShop>();
    // Materials are added in palette order, so paint number p is at p - 1 here too.
    for (const Paint& p : gamePalette())
        shop.palette.push_back(
            Material::make(p.name + (p.finish == PaintFinish::Metallic ? " (metallic)" : " (matt)"), p.colour));
    return shop;
}

void buildPaintMenu(Scene& s, Object& canvas) {
    Object& window = uiObject(s, canvas, names::kPaintMenu, {0, 0}, {1280, 720});
    window.setLocalPosition(kPaintOutOfView);
    // The panel spans x 160 to 630 of a screen that ends at 640, and moves with its full-screen
    // parent.
    Object& panel = uiPanel(s, window, "paintpanel", {395, -20}, {470, 436});
    panel.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.9f};
    auto& title = *uiLabel(s, panel, "painttitle", {-40, 176}, {360, 40}, "PAINT SHOP", 30).get<UiText>();
    title.bold = true;
    title.align = UiAlign::Left;

    // Made before the area and palette buttons because it carries the shop they all send their
    // operations to.
    Object& buy = uiButton(s, panel, names::kSavePaintButton, {70, -182}, {220, 56}, "Buy\n0", nullptr, "savecolor");
    caption(buy).fontSize = 20;
    addPaintShop(buy);
    buildAreaButtons(s, panel, buy);
    buildPalette(s, panel, buy);

    Object& close = uiButton(s, panel, "closepaintmenu", {-140, -182}, {150, 52}, "Close", nullptr, "hideoptions");
    auto& img = *close.get<UiImage>();
    img.color = {0.10f, 0.12f, 0.17f, 0.92f};
    img.outlineColor = UiImage::kAccent;
    caption(close).color = {1, 1, 1, 1};
    caption(close).fontSize = 22;
    close.add<OptionsButton>(3);
}

}  // namespace fd
