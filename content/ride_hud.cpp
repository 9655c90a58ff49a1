// The ride camera and HUD: readouts, tachometer, on-screen controls and the
// help panel. The in-ride menu is built in ride_hud_menu.cpp.
#include "content/menu_style.hpp"
#include "content/ride_hud.hpp"

#include <cmath>
#include <string>

#include "content/ride_hud_parts.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/save_keys.hpp"
#include "platform/ui.hpp"
#include "ride/bike_camera.hpp"
#include "ride/throttle_slider.hpp"
#include "ride/gear_button.hpp"
#include "ride/gyro.hpp"
#include "ride/ride_controls.hpp"
#include "state/names.hpp"
#include "state/numbers.hpp"

namespace fd {

namespace hud {

// The object must carry a UiText; there is no check for one that does not.
UiText& text(Object& o) { return *o.get<UiText>(); }

Object& label(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption, float font,
              bool bold, Color color) {
    Object& o = uiLabel(s, parent, std::move(name), pos, size, std::move(caption), font);
    text(o).bold = bold;
    text(o).color = color;
    return o;
}

// Touches are off so that decoration does not block the controls. A caller that wants a pressable
// image turns raycastTarget back on, as buildNitro does.
Object& image(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, Color c, UiImageStyle style) {
    Object& o = uiObject(s, parent, std::move(name), pos, size);
    UiImage& img = o.add<UiImage>(c, style);
    img.raycastTarget = false;
    return o;
}

}  // namespace hud

namespace {

using hud::image;
using hud::label;

using menu_style::kDim;
using menu_style::kWhite;
constexpr Color kDial{0.05f, 0.06f, 0.09f, 0.82f};
// The dial's diameter. Bands, face, ticks and needle are measured from it or from its half, 110,
// but the fixed insets and tick sizes do not scale with it.
constexpr float kTachSize = 220;

// An amber button whose caption fits its width.
Object& captioned(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption,
                  float font) {
    // Built with no target and no operation, because holdButton and clickButton set the callbacks
    // themselves. The caption is child 0.
    Object& o = uiButton(s, parent, std::move(name), pos, size, std::move(caption), nullptr, "");
    hud::text(*o.child(0)).fontSize = font;
    return o;
}

// A control that acts while it is held down: its press and release run
// the same operations as the keys.
Object& holdButton(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption,
                   const char* control, float font = 26) {
    Object& o = captioned(s, parent, std::move(name), pos, size, std::move(caption), font);
    UiButton& b = *o.get<UiButton>();
    // The callbacks keep the scene by reference and the control name as a bare pointer, so the
    // name must be a string literal and the button must not outlive its scene.
    b.onDown = [&s, control] { pressRideControl(s, control); };
    b.onUp = [&s, control] { releaseRideControl(s, control); };
    return o;
}

// A control that acts once per click.
Object& clickButton(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption,
                    const char* control, float font = 26) {
    Object& o = captioned(s, parent, std::move(name), pos, size, std::move(caption), font);
    // No release is ever sent from here, so use this for controls that do their work on the press
    // alone; one that stays on until released belongs in holdButton.
    o.get<UiButton>()->onPress = [&s, control] { pressRideControl(s, control); };
    return o;
}

// The needle's angle on the dial for an engine speed, counter-clockwise
// from straight up: the same scale the camera turns the needle by.
float dialAngle(float rpm) { return -BikeCamera::needleAngle(rpm); }

// Angle 0 is the top of the dial and positive angles go counter-clockwise, hence the minus on the
// sine: 90 degrees gives (-radius, 0), the left side.
Vec2 onDial(float angleDeg, float radius) {
    const float a = angleDeg * kDegToRad;
    return {-std::sin(a) * radius, std::cos(a) * radius};
}

// A ring band over an rpm range: a radial fill turned to start at `from`.
void dialBand(Scene& s, Object& dial, std::string name, float from, float to, float size, Color c) {
    Object& band = image(s, dial, std::move(name), {0, 0}, {size, size}, c, UiImageStyle::Round);
    UiImage& img = *band.get<UiImage>();
    // The band is really a filled sector of a whole disc; it looks like a ring because the face
    // built later covers its middle. As dialAngle falls while rpm rises, from minus to is
    // positive: a band over 90 degrees fills 0.25 of the circle.
    img.fill = UiFill::Radial;
    // The fill sweeps clockwise from the top; the dial counts clockwise too.
    img.fillAmount = (dialAngle(from) - dialAngle(to)) / 360;
    // Turns the disc so that its top, where the fill begins, lies at the lower end of the range.
    band.setLocalEuler({0, 0, dialAngle(from)});
}

// Two objects because they are driven separately: turning the pivot swings the needle about the
// dial's centre, while the needle itself is the image that gets tinted.
struct Tachometer {
    Object* needlePivot;
    Object* needle;
};

Tachometer buildTachometer(Scene& s, Object& canvas, Vec2 at) {
    Object& dial = image(s, canvas, names::kTachometerDial, at, {kTachSize, kTachSize}, kDial, UiImageStyle::Round);
    dial.get<UiImage>()->outlineColor = {1, 1, 1, 0.55f};
    const float r = kTachSize / 2;
    // Order matters: the pale band spans the whole scale, and green and red are laid over it. The
    // bands are 206 across and the face 186, so a ring 10 wide stays visible.
    dialBand(s, dial, "dialband", 0, 6750, kTachSize - 14, {0.85f, 0.87f, 0.92f, 0.9f});
    dialBand(s, dial, "dialgreen", 3000, 5000, kTachSize - 14, {0.3f, 0.9f, 0.4f, 0.95f});
    dialBand(s, dial, "dialred", 5000, 6750, kTachSize - 14, {0.95f, 0.2f, 0.15f, 1});
    // The face under the numbers; the bigger mopeds get their own (see bikespawn).
    image(s, dial, "mittarinumerot", {0, 0}, {kTachSize - 34, kTachSize - 34}, {0.06f, 0.07f, 0.1f, 1},
          UiImageStyle::Round);
    // Fourteen ticks from 0 to 6500 rpm, one per 500. Even ones are major and carry the thousands:
    // k = 6 is 3000 rpm and reads "3". The bands run on to 6750, a little past the last tick.
    for (int k = 0; k <= 13; ++k) {
        const float rpm = k * 500.0f;
        const float a = dialAngle(rpm);
        const bool major = k % 2 == 0;
        // The radii make both kinds of tick end at the same outer circle: major 110 - 27 + 8 = 91,
        // minor 110 - 24 + 5 = 91, just inside the face's edge at 93. Change a tick's length and
        // its radius has to change too.
        const Vec2 p = onDial(a, r - (major ? 27 : 24));
        Object& tick = image(s, dial, "tick", p, {major ? 5.0f : 3.0f, major ? 16.0f : 10.0f},
                             rpm >= 5000 ? Color{1, 0.35f, 0.3f, 1} : kWhite, UiImageStyle::Plain);
        // The same angle that placed the tick also turns it, so it points at the centre.
        tick.setLocalEuler({0, 0, a});
        if (major) {
            const Vec2 q = onDial(a, r - 50);
            label(s, dial, "tickvalue", q, {34, 26}, std::to_string(k / 2), 20, true,
                  rpm >= 5000 ? Color{1, 0.4f, 0.35f, 1} : kWhite);
        }
    }
    label(s, dial, "rpmunit", {34, -44}, {90, 20}, "x1000 rpm", 13, false, kDim);
    Object& pivot = uiObject(s, dial, "needlepivot", {0, 0}, {2, 2});
    // Rests the needle on zero until the first update turns it.
    pivot.setLocalEuler({0, 0, dialAngle(0)});
    // The length is 88 and the centre sits 30 above the pivot, so the needle reaches from 14
    // behind the pivot to 74 ahead, just short of the major ticks that begin at 75.
    const float len = r - 22;
    Object& needle = image(s, pivot, names::kTachometer, {0, len / 2 - 14}, {7, len}, kWhite, UiImageStyle::Panel);
    UiImage& n = *needle.get<UiImage>();
    n.cornerRadius = 3;
    n.outlineColor = {0, 0, 0, 0.6f};
    // Built after the needle so that it covers the pivot and nearly all of the tail.
    image(s, dial, "needlehub", {0, 0}, {26, 26}, {0.85f, 0.86f, 0.9f, 1}, UiImageStyle::Round);
    return {&pivot, &needle};
}

// Child 0 is the face with its gauge ("Fill Image", full until the charge
// burns; it must be findable when the ride starts, so it never hides);
// children 1 and 2, the glow and the boost text, show while it burns.
void buildNitro(Scene& s, Object& canvas, Vec2 at) {
    Object& nitro = image(s, canvas, names::kNitroButton, at, {100, 100}, {0.15f, 0.55f, 1.0f, 1}, UiImageStyle::Round);
    UiImage& face = *nitro.get<UiImage>();
    // image() switched touches off; without this the button below would get no presses.
    face.raycastTarget = true;
    face.outlineColor = {1, 1, 1, 0.8f};
    nitro.add<UiButton>().onPress = [&s] { pressRideControl(s, "nitro"); };
    Object& front = uiObject(s, nitro, "nitroface", {0, 0}, {100, 100});
    label(s, front, "nitrotext", {0, 0}, {90, 40}, "NOS", 30, true, kWhite);
    Object& gauge = uiPanel(s, front, "nitrogauge", {0, 108}, {34, 104});
    gauge.get<UiImage>()->cornerRadius = 10;
    gauge.get<UiImage>()->raycastTarget = false;
    Object& fill = image(s, gauge, names::kNitroGauge, {0, 0}, {22, 92}, {0.3f, 0.8f, 1, 1}, UiImageStyle::Plain);
    fill.get<UiImage>()->fill = UiFill::Vertical;
    // Glow and boost text are used by their child index, so anything new on this button must be
    // added after them.
    image(s, nitro, "nitroglow", {0, 0}, {112, 112}, {1, 0.5f, 0.05f, 0.55f}, UiImageStyle::Round).hide();
    label(s, nitro, "nitroboost", {0, 182}, {160, 36}, "BOOST!", 28, true, {1, 0.62f, 0.15f, 1}).hide();
}

// Points at text components owned by the HUD's objects; buildRideHud passes them on to the camera.
struct SpeedReadout {
    UiText* speed;
    UiText* gear;
};

SpeedReadout buildSpeedPanel(Scene& s, Object& canvas, Vec2 at, bool miles) {
    Object& panel = uiPanel(s, canvas, names::kSpeedPanel, at, {236, 112});
    panel.get<UiImage>()->raycastTarget = false;
    Object& speed = label(s, panel, "speedtext", {-44, 10}, {130, 70}, "0", 56, true, kWhite);
    hud::text(speed).align = UiAlign::Right;
    // The unit is chosen once, when the HUD is built; nothing here changes it afterwards.
    label(s, panel, "speedunit", {-44, -38}, {130, 24}, miles ? "mph" : "km/h", 20, false, kDim);
    Object& gearBox = image(s, panel, "gearbox", {68, 0}, {78, 92}, {0, 0, 0, 0.45f}, UiImageStyle::Panel);
    gearBox.get<UiImage>()->cornerRadius = 14;
    Object& gear = label(s, gearBox, "geartext", {0, 6}, {70, 70}, "N", 62, true, kWhite);
    label(s, gearBox, "gearunit", {0, -34}, {70, 18}, "GEAR", 14, false, kDim);
    return {&hud::text(speed), &hud::text(gear)};
}

// Above the speed readout, out of the top of the picture where the start
// lamps stand.
void buildTyrePanel(Scene& s, Object& canvas) {
    Object& panel = uiPanel(s, canvas, "tyrepanel", {-200, -196}, {320, 54});
    panel.get<UiImage>()->raycastTarget = false;
    panel.get<UiImage>()->cornerRadius = 14;
    label(s, panel, "tyrelabel", {-118, 0}, {70, 26}, "TYRE", 18, true, kDim);
    Object& sliderObj = uiObject(s, panel, names::kTyreSlider, {-8, 0}, {140, 24});
    UiSlider& slider = sliderObj.add<UiSlider>();
    slider.maxValue = 4000;
    // A gauge, not a control: the player cannot drag it, and the handle just marks the value on a
    // scale that ends at 4000.
    slider.interactable = false;
    slider.showHandle = true;
    slider.fillColor = {1, 0.55f, 0.15f, 1};
    label(s, panel, names::kTyreText, {104, 0}, {104, 30}, "Cold", 20, true, kWhite);
}

void buildTopRight(Scene& s, Object& canvas) {
    Object& coins = uiPanel(s, canvas, "coinpanel", {510, 318}, {236, 62});
    coins.get<UiImage>()->raycastTarget = false;
    Object& disc = image(s, coins, "coinicon", {-88, 0}, {38, 38}, UiImage::kAccent, UiImageStyle::Round);
    label(s, disc, "coinmark", {0, 1}, {30, 30}, "$", 22, true, {0.35f, 0.22f, 0.02f, 1});
    // Starts with the stored balance, so the counter is right before any coin is won; later
    // changes must be written to this text by name.
    Object& count = label(s, coins, names::kCoinCounter, {18, 0}, {170, 44},
                          coinText(keys::coins.get(s.runtime().store())), 28, true, kWhite);
    hud::text(count).align = UiAlign::Right;
    clickButton(s, canvas, "camerabutton", {570, 240}, {104, 64}, "CAM", "camera");
}

void buildHelp(Scene& s, Object& canvas) {
    Object& help = s.create(names::kHelpPanel, &canvas);
    // The panel's parent is what moves; the box keeps its own place within it. At x 9990 it is out
    // of view but still active.
    help.setLocalPosition({9990, 0, 0});
    Object& box = uiPanel(s, help, "helpbox", {-330, 110}, {440, 380});
    box.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 0.94f};  // over the race panels, readable
    label(s, box, "helptitle", {0, 158}, {400, 40}, "Controls", 30, true, UiImage::kAccent);
    std::string lines;
    // The text comes from the key bindings themselves, so it needs no edit when a binding changes.
    // It is gathered once, at build time.
    for (const std::string& l : bindingHelpLines()) lines += l + "\n";
    lines += "\nOr press the buttons on screen.";
    Object& body = label(s, box, "helptext", {0, -24}, {400, 300}, lines, 17, false, kWhite);
    hud::text(body).align = UiAlign::Left;
    hud::text(body).valign = UiVAlign::Top;
    // A child of the canvas and not of the help panel, so it stays in reach while the panel is
    // away.
    Object& button = uiButton(s, canvas, "helpbutton", {-592, 318}, {64, 58}, "?", nullptr, "");
    button.get<UiButton>()->onPress = [&help] {
        // The position is the only record of open or closed. Any x beyond 9000 either way counts
        // as closed, which avoids comparing floats exactly: 9990 goes to 0, and 0 goes back to
        // 9990.
        const bool hidden = std::fabs(help.localPosition().x) > 9000;
        help.setLocalPosition(hidden ? Vec3{0, 0, 0} : Vec3{9990, 0, 0});
    };
}

void buildControls(Scene& s, Object& canvas) {
    // The children are used by index, so the order of creation below is fixed. Those that start
    // hidden still hold their place; leaving one out would shift the rest.
    Object& control = s.create(names::kControls, &canvas);
    // 0: the throttle slider (its throttle follows the value).
    Object& sliderObj = uiObject(s, control, "throttleslider", {455, -40}, {330, 92});
    UiSlider& slider = sliderObj.add<UiSlider>();
    slider.changedOperation = "changeevaluee";
    slider.releasedOperation = "exittt";
    slider.trackColor = {0.06f, 0.07f, 0.1f, 0.78f};
    sliderObj.add<ThrottleSlider>();
    label(s, sliderObj, "throttleslidertext", {0, 58}, {300, 26}, "THROTTLE", 20, true, kDim);
    // The slider starts hidden and the throttle button visible, so the button is the throttle
    // control until something swaps them.
    sliderObj.hide();
    // 1: the throttle button.
    holdButton(s, control, "throttlebutton", {560, -215}, {140, 250}, "GAS", "throttle", 38);
    // 2: the gear buttons.
    Object& gears = s.create("gearbuttons", &control);
    uiButton(s, gears, "geardown", {-560, -128}, {120, 88}, "\u2193", nullptr, "changegear");
    uiButton(s, gears, "gearup", {-420, -128}, {120, 88}, "\u2191", nullptr, "changegear");
    // Both buttons send the same "changegear"; the GearButton on each tells down (0) from up (1).
    // The indexes follow the order of the two uiButton calls above.
    gears.child(0)->add<GearButton>().up = 0;
    gears.child(1)->add<GearButton>().up = 1;
    gears.hide();
    // 3: the reset action.
    clickButton(s, control, "resetbutton", {440, 240}, {124, 64}, "RESET", "reset").hide();
    // 4, 5: brake and clutch.
    holdButton(s, control, "brakebutton", {-560, -282}, {120, 120}, "BRAKE", "brake");
    holdButton(s, control, "clutchbutton", {-420, -282}, {120, 120}, "CLUTCH", "clutch");
}

}  // namespace

void buildRideCamera(Scene& scene) {
    // The HUD finds this object by name, so build the camera before calling buildRideHud.
    Object& cam = scene.create(names::kMainCamera);
    cam.setPosition({0, 2, -6});
    Camera& c = cam.add<Camera>();
    c.fieldOfView = 60;
    c.nearClipPlane = 0.1f;
    c.farClipPlane = 1500;
    cam.add<BikeCamera>();
    cam.add<Gyro>();
    cam.add<RideControls>();
    cam.add<TunnelVision>().setEnabled(false);
}

void buildRideHud(Scene& scene) {
    Object& canvas = uiCanvas(scene);
    // The camera is optional: without one the HUD is still built, but it shows km/h and its
    // readouts stay unlinked.
    Object* camObj = scene.find(names::kMainCamera);
    BikeCamera* cam = camObj ? camObj->get<BikeCamera>() : nullptr;

    buildTyrePanel(scene, canvas);
    // The prompt: at the top, right of the middle, with room for two lines
    // between the start lamps (a little left of the middle in the views
    // that look ahead) and the coins.
    label(scene, canvas, names::kPromptText, {174, 290}, {428, 96}, "", 28, true, kWhite);
    label(scene, canvas, names::kFinishSpeed, {0, 170}, {300, 40}, "", 30, true, kWhite);
    buildTopRight(scene, canvas);
    const SpeedReadout speed = buildSpeedPanel(scene, canvas, {-215, -292}, cam && cam->miles);
    const Tachometer tach = buildTachometer(scene, canvas, {330, -248});
    buildNitro(scene, canvas, {165, -300});
    buildControls(scene, canvas);
    buildHelp(scene, canvas);
    buildRideMenu(scene, canvas);

    // Done last because the readouts must exist first. The pivot is linked as the part to turn and
    // the needle as the part to tint; swapping them would turn the needle about its own middle.
    if (cam) {
        cam->BikeUI.speedText = speed.speed;
        cam->BikeUI.GearText = speed.gear;
        cam->BikeUI.tachometerNeedle = tach.needlePivot;
        cam->BikeUI.barShiftGUI = tach.needle;
    }
}

}  // namespace fd
