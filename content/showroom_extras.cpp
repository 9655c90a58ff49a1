#include "content/showroom_extras.hpp"

#include "content/menu_style.hpp"
#include "engine/scene.hpp"
#include "garage/image_mirror.hpp"
#include "garage/screen_capture.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

// Out of view: nothing in the garage shows them. "renderimage" shows the
// last screen capture (a dark frame before the first), the mirror beside
// it copies that picture once a second.
void buildShowroomExtras(Scene& s, Object& canvas) {
    Object& holder = uiObject(s, canvas, "showroompictures", {menu_style::kOutOfView.x, 0}, {660, 200});
    Object& picture = uiObject(s, holder, names::kRenderImage, {-165, 0}, {320, 180});
    picture.add<UiImage>(Color{0.05f, 0.06f, 0.09f, 1}).raycastTarget = false;
    Object& mirror = uiObject(s, holder, "renderimagemirror", {165, 0}, {320, 180});
    mirror.add<UiImage>(Color{1, 1, 1, 1}).raycastTarget = false;
    mirror.add<ImageMirror>();
    s.create("screencapture").add<ScreenCapture>();
}

}  // namespace fd
