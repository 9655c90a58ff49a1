#include "app/save_warning.hpp"

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

SaveWarning::SaveWarning(Runtime& rt) : rt_(rt) {}

void SaveWarning::afterFrame() {
    if (rt_.store().failedWrites() == 0) return;
    Scene* s = rt_.scene();
    if (!s || s->find(kObjectName)) return;
    Object* canvas = s->find(names::kCanvas);
    if (!canvas) return;
    // The last child of the canvas draws over every panel before it; below
    // the middle of the screen it covers none of the controls.
    Object& panel = uiPanel(*s, *canvas, kObjectName, {0, -110}, {720, 52});
    Object& line = uiLabel(*s, panel, "savewarningtext", {0, 0}, {700, 44}, kText, 24);
    if (auto* t = line.get<UiText>()) t->color = {1.0f, 0.35f, 0.25f, 1};
}

}  // namespace fd
