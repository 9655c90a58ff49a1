// The in-ride menu "gamemenu": continue, the settings row, restart, back to
// the garage and the info text.
#include "content/ride_hud_parts.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "menus/options_button.hpp"
#include "ride/automatic_gearbox.hpp"
#include "ride/control_layout.hpp"
#include "ride/ride_menu.hpp"
#include "ride/throttle_choice.hpp"
#include "state/names.hpp"

namespace fd {

void buildRideMenu(Scene& s, Object& canvas) {
    Object& menu = uiPanel(s, canvas, names::kRideMenu, {0, 0}, {720, 470});
    menu.setLocalPosition({9990, 0, 0});
    menu.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.9f};
    menu.add<RideMenu>();

    // 0: continue a paused ride (the pause entry of the options panel sits
    // on this button and answers "hideoptions").
    uiButton(s, menu, "continuebutton", {0, 118}, {340, 76}, "Continue", nullptr, "hideoptions")
        .add<OptionsButton>(OptionsButton::kPauseRide);

    // 1: the settings row.
    Object& row = s.create("menusettings", &menu);
    hud::label(s, row, "settingstitle", {0, -100}, {660, 30}, "Settings (the ride starts again)", 20, false,
               {0.78f, 0.8f, 0.86f, 1});
    Object& throttle =
        uiButton(s, row, "throttlechoice", {-225, -168}, {200, 74}, ThrottleChoice::kButtonText, nullptr, "change");
    throttle.add<ThrottleChoice>();
    throttle.child(0)->setName(names::kThrottleText);
    hud::text(*throttle.child(0)).fontSize = 22;
    // The captions say the setting the ride has (set when the ride starts).
    Object& controls = uiButton(s, row, RideMenu::kControlsButton, {0, -168}, {200, 74},
                                RideMenu::kRightHandedText, &menu, "changecontrols");
    Object& gears = uiButton(s, row, RideMenu::kGearsButton, {225, -168}, {200, 74}, RideMenu::kManualGearsText,
                             &menu, "changegears");
    hud::text(*controls.child(0)).fontSize = 22;
    hud::text(*gears.child(0)).fontSize = 22;
    menu.add<AutomaticGearbox>();
    menu.add<ControlLayout>();

    // 2: restart (its component comes with the race), 3: the garage.
    Object& restart = uiButton(s, menu, names::kRestartMenu, {-180, 22}, {300, 76}, "", nullptr, "restartnew");
    restart.child(0)->setName(names::kMenuRestartText);
    hud::text(*restart.child(0)).text = "Restart";
    uiButton(s, menu, "garagebutton", {180, 22}, {300, 76}, "Garage", &menu, "togaragee");

    // 4: what the fall or the finish has to say.
    hud::label(s, menu, names::kMenuInfo, {0, 188}, {660, 70}, "Ride menu", 30, true, {1, 1, 1, 1});
}

}  // namespace fd
