// The frame's draw list: every visible UI component in hierarchy order.
#include "platform/ui/ui_system.hpp"

namespace fd {

// Stores the window size in the scene's UI state, then walks the UI tree and lets each enabled
// component of an on-screen node append to one list. The size must be set first, because both the
// walk and the visibility test read it back.
UiDrawList buildUiDrawList(Scene& scene, int windowW, int windowH) {
    uiSetWindowSize(scene, windowW, windowH);
    auto& st = scene.system<ui::UiState>();
    UiDrawList out;
    ui::walkUi(scene, st.windowW, st.windowH, [&](const ui::Node& n) {
        if (!n.onScreen(st.windowW, st.windowH)) return;
        const Object& o = *n.obj;
        // Within one object the image comes first and the text last, so a caption follows its
        // background.
        if (auto* c = o.get<UiImage>(); c && c->enabled()) ui::drawImage(*c, n, out);
        if (auto* c = o.get<UiSlider>(); c && c->enabled()) ui::drawSlider(*c, n, out);
        if (auto* c = o.get<UiToggle>(); c && c->enabled()) ui::drawToggle(*c, n, out);
        if (auto* c = o.get<UiInputField>(); c && c->enabled()) ui::drawInputField(*c, n, out);
        if (auto* c = o.get<UiPlot>(); c && c->enabled()) ui::drawPlot(*c, n, out);
        if (auto* c = o.get<UiText>(); c && c->enabled()) ui::drawText(*c, n, out);
    });
    return out;
}

}  // namespace fd
