/*
 * Builds the online lobby scene and the garage window that offers entry to it. buildLobbyScene
 * sets up the world first, then the canvas with its panels. Buttons are given a target object for
 * their op, so the lobby and ride menu objects are created before them, the lobby one still empty.
 * Its Lobby component is added last, when the rows, the name field and the buttons are in place.
 */
#include "content/lobby_scene.hpp"

#include <string>

#include "content/menu_style.hpp"
#include "content/online_race_scene.hpp"
#include "engine/scene.hpp"
#include "online/lobby.hpp"
#include "online/online_entry.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "ride/ride_menu.hpp"
#include "state/names.hpp"

namespace fd {

namespace {

using namespace menu_style;

Object& button(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size, const char* caption, Object* target,
               const char* op) {
    Object& b = uiButton(s, parent, name, pos, size, caption, target, op);
    b.get<UiImage>()->outlineColor = kAmber;
    return b;
}

void buildWorld(Scene& s) {
    Object& sun = s.create(names::kSun);
    sun.setEuler({48, -35, 0});
    auto& light = sun.add<Light>();
    light.intensity = 1.1f;
    buildOnlineStrip(s);
    // Behind the start line, looking down both lanes.
    Object& cam = s.create(names::kMainCamera);
    // The fallback when no spawn place is found, which puts the camera at (290, 2.4, -5). The
    // search has to come after buildOnlineStrip, so that a spawn place made with the strip can be
    // found.
    Vec3 start{300, 0, 0};
    if (Object* place = s.find(names::kSpawnPlace)) start = place->position();
    cam.setPosition(start + Vec3{-10, 2.4f, -5});
    cam.setEuler({8, 70, 0});
    Camera& c = cam.add<Camera>();
    c.fieldOfView = 55;
    c.farClipPlane = 900;
}

}  // namespace

void buildLobbyScene(Scene& s) {
    buildWorld(s);
    Object& canvas = uiCanvas(s);
    Object& lobbyObj = s.create(names::kLobby);
    // The way back to the garage: the in-ride menu's "lobbystapois".
    Object& menu = s.create(names::kRideMenu);
    menu.add<RideMenu>();
    s.create(names::kRoomsClient).add<RoomsLink>();

    Object& panel = uiPanel(s, canvas, "lobbypanel", {-250, 0}, {620, 560});
    styledLabel(s, panel, "lobbytitle", {0, 240}, {560, 50}, "ONLINE RACE", 40, kAmber, UiAlign::Center, true);
    styledLabel(s, panel, names::kLobbyStatus, {0, 195}, {560, 32}, "", 22, kDim);
    styledLabel(s, panel, "roomnamecaption", {0, 150}, {560, 28}, "ROOM NAME", 18, kDim, UiAlign::Left);
    Object& field = uiPanel(s, panel, names::kRoomNameField, {0, 110}, {560, 50});
    auto& f = field.add<UiInputField>();
    f.placeholder = "Room name";
    f.characterLimit = 40;
    button(s, panel, "createroombutton", {-145, 40}, {270, 64}, "Create room", &lobbyObj, "createroom");
    button(s, panel, "joinrandombutton", {145, 40}, {270, 64}, "Join random", &lobbyObj, "joinrandom");
    styledLabel(s, panel, "roomcaption", {0, -20}, {560, 28}, "PLAYERS IN THE ROOM", 18, kDim, UiAlign::Left);
    for (int i = 0; i < Lobby::kRows; ++i) {
        const std::string row = "playerrow" + std::to_string(i + 1);
        // The first four rows go down at y = -52, -80, -108 and -136. From the fifth on, a row is
        // moved 280 to the right and the heights start again: i = 4 gives -52 and i = 7 gives
        // -136, so two columns hold eight rows.
        styledLabel(s, panel, row.c_str(), {0, -52.0f - 28.0f * static_cast<float>(i % 4)}, {560, 28}, "", 22, kWhite,
             UiAlign::Left);
        // The row is looked up by its name, so no other object in the scene may share it.
        if (i >= 4) s.find(row)->setLocalPosition({280, -52.0f - 28.0f * static_cast<float>(i - 4), 0});
    }
    button(s, panel, "readybutton", {-145, -230}, {270, 64}, "Ready", &lobbyObj, "ready");
    button(s, panel, "lobbyback", {145, -230}, {270, 64}, "Garage", &menu, "lobbystapois");

    Object& side = uiPanel(s, canvas, "overviewpanel", {390, 120}, {380, 320});
    styledLabel(s, side, "overviewcaption", {0, 130}, {340, 30}, "PLAYERS", 20, kAmber, UiAlign::Left, true);
    styledLabel(s, side, names::kPlayerList, {0, -10}, {340, 240}, "", 24, kWhite, UiAlign::Left).add<PlayerOverview>();
    // Offered to the room's master once everyone is ready.
    Object& startAnchor = uiObject(s, canvas, "startanchor", {390, -160}, {10, 10});
    Object& start = button(s, startAnchor, names::kStartGameButton, {0, 0}, {380, 90}, "START RACE", &lobbyObj,
                           "startgame");
    start.get<UiImage>()->color = kAmber;
    // Local positions count from the anchor, so this parks the button, and local zero brings it
    // back to (390, -160), below the overview panel.
    start.setLocalPosition(kOutOfView);
    lobbyObj.add<Lobby>();
}

Object& buildOnlineEntryWindow(Scene& s, Object& canvas) {
    // Over the race window it opens from, hiding it whole.
    Object& window = uiPanel(s, canvas, names::kOnlineEntry, {0, 20}, {580, 450});
    window.get<UiImage>()->color = {0.05f, 0.06f, 0.09f, 1};
    window.setLocalPosition(kOutOfView);
    // OnlineEntry sits on the window itself, which is why both buttons name the window as their
    // target.
    window.add<OnlineEntry>();
    styledLabel(s, window, "onlinetitle", {0, 135}, {500, 50}, "ONLINE RACE", 36, kAmber, UiAlign::Center, true);
    // The amounts are written out here and follow no constant, so a change of fee or prize has to
    // be made in this text as well.
    styledLabel(s, window, "onlineinfo", {0, 40}, {500, 110},
         "Race another rider over the network.\nEntry 10 000 coins, the winner takes 10 000.", 22, kWhite);
    button(s, window, "payonlinebutton", {0, -60}, {380, 76}, "Pay and enter", &window, "gotonline");
    button(s, window, "closeonlinebutton", {0, -140}, {220, 56}, "Close", &window, "closeonlinee");
    return window;
}

}  // namespace fd
