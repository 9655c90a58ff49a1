#include "menus/fps_display.hpp"

#include <cstdio>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/ui.hpp"

namespace fd {
namespace {

constexpr float kReferenceHeight = 720;  // the canvas's reference height

}  // namespace

void FPSDisplay::onStart() {
    // A strip 2 % of the screen tall across its width, its top a third of
    // the way down, the text a twentieth of the screen high.
    Object& o = object();
    auto* rect = o.get<UiRect>();
    if (!rect) rect = &o.add<UiRect>();
    rect->width = 1280;
    rect->height = kReferenceHeight * 0.02f;
    rect->anchor = {0, 1};
    o.setLocalPosition({0, -kReferenceHeight / 3 - rect->height / 2, 0});
    auto* t = o.get<UiText>();
    if (!t) t = &o.add<UiText>();
    t->fontSize = kReferenceHeight / 20;
    t->color = {1, 0, 0, 1};
    t->align = UiAlign::Left;
    t->wrap = false;
}

void FPSDisplay::onUpdate(float) {
    const float frame = runtime().time().deltaTime;
    deltaTime += (frame - deltaTime) * 0.1f;
    if (auto* t = object().get<UiText>()) t->text = readout(deltaTime);
}

std::string FPSDisplay::readout(float frameSeconds) {
    const float ms = frameSeconds * 1000.0f;
    const float fps = frameSeconds > 0 ? 1.0f / frameSeconds : 0.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(ms), static_cast<double>(fps));
    return buf;
}

}  // namespace fd
