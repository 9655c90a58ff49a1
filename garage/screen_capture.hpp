// The screen capture (`RenderTextureFree`): the whole screen, or a zone of
// it copied into a new picture at an offset. Nothing in the game calls it;
// the operation "Capture" (a script's `send`) takes the whole screen,
// writes it to `file` as a PNG and shows it on the showroom's picture
// "renderimage". Without a window there is no screen: the capture says so
// and nothing is written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "platform/render.hpp"

namespace fd {

// A zone of the screen in pixels, origin at the top left.
struct ScreenZone {
    float x = 0, y = 0, width = 0, height = 0;
};

// A new picture of (destX + zone width) x (destY + zone height) pixels, each
// rounded to the nearest whole number with halves to the even one, black
// but for the zone's pixels, copied to (destX, destY). Pixels of the zone
// off the screen stay black; so does what falls outside the picture.
ScreenImage copyZone(const ScreenImage& screen, const ScreenZone& zone, float destX, float destY);

class ScreenCapture : public Component {
public:
    std::string file = "screencapture.png";
    std::string lastError;  // why the last capture found no screen

    // The whole screen; nothing (and `lastError` set) without one.
    std::optional<ScreenImage> Capture();
    std::optional<ScreenImage> Capture(const ScreenZone& zone, float destX, float destY);

    bool invoke(std::string_view op) override;

private:
    void captureToFile();
};

}  // namespace fd
