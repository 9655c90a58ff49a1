// Small builders shared by the ride HUD's files.
#pragma once
#include <string>

#include "engine/math.hpp"
#include "platform/ui.hpp"

namespace fd {

class Object;
class Scene;

namespace hud {
UiText& text(Object& o);
Object& label(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, std::string caption, float font,
              bool bold, Color color);
// An image that takes no touches.
Object& image(Scene& s, Object& parent, std::string name, Vec2 pos, Vec2 size, Color c, UiImageStyle style);
}  // namespace hud

// The in-ride menu "gamemenu", out of view until a fall, a pause or the
// finish brings it to (0, 0, 0).
void buildRideMenu(Scene& scene, Object& canvas);

}  // namespace fd
