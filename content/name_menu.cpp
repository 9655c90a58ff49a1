/*
 * Builds the menu panel where the player types a driver name, and parks it at kOutOfView. The
 * input field is taken from the scene if one exists there, active or not, and made anew otherwise;
 * both cases then pass through the same layout and settings. OK targets the profile object with
 * "savename", while Cancel has no target object and carries an OptionsButton for this menu.
 */
#include "content/name_menu.hpp"

#include "content/menu_style.hpp"
#include "engine/scene.hpp"
#include "menus/options_button.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

void buildNameMenu(Scene& s, Object& canvas, Object& profile) {
    using namespace menu_style;
    Object& menu = uiPanel(s, canvas, names::kNameMenu, {0, 40}, {560, 300});
    menu.setLocalPosition(kOutOfView);
    menu.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.95f};
    Object& title = uiLabel(s, menu, "namemenutitle", {0, 105}, {500, 50}, "YOUR DRIVER NAME", 34);
    title.get<UiText>()->bold = true;
    uiLabel(s, menu, "namemenuhint", {0, 62}, {500, 30}, "Shown beside your times in the ranking lists", 20)
        .get<UiText>()
        ->color = kHint;

    Object& box = uiObject(s, menu, "namefieldbox", {0, 0}, {440, 64});
    auto& frame = box.add<UiImage>(kCardFill, UiImageStyle::Panel);
    frame.outlineColor = kAmber;
    // The garage's name input comes into the menu; without one the menu has
    // its own.
    Object* field = s.findIncludingInactive(names::kNameField);
    if (field) field->setParent(&box, false);
    else field = &uiObject(s, box, names::kNameField, {0, 0}, {420, 56});
    // Position and size are set again here because an adopted field arrives with the layout of its
    // former place; a new one already has these values.
    field->setLocalPosition({0, 0, 0});
    if (auto* r = field->get<UiRect>()) {
        r->width = 420;
        r->height = 56;
    }
    auto* input = field->get<UiInputField>();
    // An adopted field keeps the UiInputField it has, so a second one is never added beside it.
    if (!input) input = &field->add<UiInputField>();
    input->fontSize = 30;
    input->characterLimit = 20;
    input->placeholder = "Your name";

    uiButton(s, menu, "savenamebutton", {110, -95}, {220, 70}, "OK", &profile, "savename");
    Object& close = uiButton(s, menu, "closenamemenu", {-130, -95}, {180, 60}, "Cancel", nullptr, "hideoptions");
    close.add<OptionsButton>(OptionsButton::kNameMenu);
    auto& img = *close.get<UiImage>();
    img.color = kDarkButton;
    img.outlineColor = kAmber;
    // Relies on uiButton making the label the button's first child.
    close.child(0)->get<UiText>()->color = kWhite;
}

}  // namespace fd
