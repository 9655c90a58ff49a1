// The sell window, in the parts menu's house style. 1280x720 reference pixels.
#include "content/sell_menu.hpp"

#include "content/parts_menu.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "garage/sell_menu.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

void buildSellMenu(Scene& s, Object& canvas) {
    const Vec2 size{620, 400};
    Object& menu = houseWindow(s, canvas, names::kSellMenu, size, "SELL MOPED");
    // Far off the 1280 wide canvas, so the window exists but is not seen until it is moved in.
    menu.setLocalPosition({9990, 150, 0});
    menu.add<SellMenu>();
    // The press handler below runs after this function has returned and keeps this pointer, so the
    // scene must outlive the button.
    Scene* scene = &s;
    hud::label(s, menu, "sellprizeinfo", {0, 26}, {560, 150}, "", 32, true, {1, 1, 1, 1});
    hud::label(s, menu, "sellhint", {0, -62}, {560, 28}, "Parts and paint go with the moped.", 20, false,
               {0.78f, 0.8f, 0.86f, 1});
    Object& sell = uiButton(s, menu, "sellnowbutton", {-130, -140}, {220, 72}, "Sell", &menu, "sellbike");
    // Cannot be pressed while "sellprizeinfo" is still empty.
    sell.get<UiButton>()->interactable = false;
    hud::text(*sell.child(0)).fontSize = 30;
    // No target and no operation: this button works through onPress alone, whereas "Sell" sends
    // "sellbike" to the menu object.
    Object& keep = uiButton(s, menu, "sellcancel", {130, -140}, {220, 72}, "Keep it", nullptr, "");
    keep.get<UiImage>()->color = {0.35f, 0.37f, 0.42f, 1};
    hud::text(*keep.child(0)).fontSize = 26;
    keep.get<UiButton>()->onPress = [scene] { closeSellMenu(*scene); };
}

}  // namespace fd
