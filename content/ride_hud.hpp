// The ride's camera and its head-up display.
//
// buildRideCamera makes "Main Camera": the render camera, the BikeCamera
// with the tilt (Gyro) and the keys (RideControls), and the nitro's
// tunnel-vision effect (off until the nitro fires).
//
// buildRideHud makes the root "Canvas" with what the ride writes to:
//   speed and gear bottom left, "Tachometer" (the needle, tinted by the
//   drive model) on its dial bottom right with the nitro button
//   "nitrobutton" beside it (child 0 its face with the gauge "Fill Image";
//   children 1 and 2, the glow and the boost text, show while the charge
//   burns), "tyreslider" and "tyretext"
//   at the top, "current wheelie", "coins", "mytime2", the camera switch,
//   the help panel and the on-screen controls under "Control":
//     child 0 throttle slider, 1 throttle button, 2 gear buttons (shown once
//     the moped moves off), 3 reset button (free ride), 4 brake, 5 clutch;
//   and the in-ride menu "gamemenu", out of view at (9990, 0, 0):
//     child 0 continue, 1 settings row (throttle choice, controls, gears),
//     2 "restartmenu" (child 0 its text "menurestarttext"), 3 garage,
//     4 the info text "menuinfoa".
// When the camera is built first, its BikeUI links go to the readouts.
#pragma once

namespace fd {

class Scene;

void buildRideCamera(Scene& scene);
void buildRideHud(Scene& scene);

}  // namespace fd
